// Key translation: cursor keys, function-key texts, keyword shortcuts, ignored keys, key traps,
// and the pending-key slot with the availability test, the Break poll and INKEY$'s take.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace basic::testing {
namespace {

using KeyboardTest = ConsoleFixture;

// Every character a sequence of key words gives through ReadKey until the keys run out.
std::string ReadAll(Keyboard& keyboard) {
  std::string text;
  try {
    for (;;) text.push_back(static_cast<char>(keyboard.ReadKey()));
  } catch (const SessionEnd&) {
  }
  return text;
}

TEST_F(KeyboardTest, KeysTranslateThroughTheTable) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    bool shortcuts;
    std::string want;
  };
  const Case cases[] = {
      {"plain bytes", {'a', 0x0D, 0x03}, false, "a\r\x03"},
      {"cursor and editing keys",
       {keys::kHome, keys::kUp, 0x5000, keys::kLeft, 0x4D00, keys::kIns, keys::kDel},
       false,
       "\x0C\x1E\x1F\x1C\x1D\x12\x7F"},
      {"F1 types its text", {keys::kF1}, false, "CLS\r"},
      {"F6 fills all eight bytes", {keys::kF6, 'x'}, false, "KEY LISTx"},
      {"empty Shift-F1 and unknown extended keys give nothing",
       {keys::kShiftF1, 0x4F00, 'z'},
       false,
       "z"},
      {"Ctrl-F without shortcuts is its control code", {keys::kCtrlF}, false, "\x06"},
      {"Alt-G without shortcuts gives nothing", {keys::kAltG, 'q'}, false, "q"},
      {"Ctrl-F with shortcuts", {keys::kCtrlF}, true, "FOR "},
      {"Alt-G with shortcuts", {keys::kAltG}, true, "GOSUB "},
      {"Ctrl-C with shortcuts types CLOSE", {keys::kCtrlC}, true, "CLOSE "},
      {"a plain code 3 stays Break", {keys::kPlainCtrlC}, true, "\x03"},
      {"Enter and Backspace are not Ctrl-M and Ctrl-H",
       {keys::kEnter, keys::kBackspace},
       true,
       "\r\x08"},
  };
  for (const Case& c : cases) {
    keyboard().SetKeywordShortcuts(c.shortcuts);
    keys_.waiting.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(ReadAll(keyboard()), c.want) << c.what;
  }
}

TEST_F(KeyboardTest, InitialShortcutTextsForEveryLetter) {
  keyboard().SetKeywordShortcuts(true);
  struct Case {
    uint16_t key;
    std::string want;
  };
  const Case cases[] = {{0x1E01, "AUTO "},   {0x1205, " ELSE "}, {0x2308, "HEX$("},
                        {0x250B, "KILL \""}, {0x1414, " THEN "}, {0x1117, "WHILE "},
                        {0x1E00, " AND "},   {0x1300, "RETURN"}, {0x2F00, "VARPTR("},
                        {0x1100, "WEND"}};
  for (const Case& c : cases) {
    keys_.waiting = {c.key};
    EXPECT_EQ(ReadAll(keyboard()), c.want) << std::hex << c.key;
  }
}

TEST_F(KeyboardTest, PendingKeyComesFirst) {
  machine_.keyboard().Push('b');
  work().SetWord(work_area::kPendingKey, 'a');
  work().SetByte(work_area::kPendingKeyHeld, 1);
  EXPECT_EQ(keyboard().ReadKey(), 'a');
  EXPECT_FALSE(keyboard().HasPendingKey());
  EXPECT_EQ(keyboard().ReadKey(), 'b');
}

TEST_F(KeyboardTest, AvailabilityTestTakesKeysThatGiveNothingAndNeverAsksTheHost) {
  KeyboardBios& bios = machine_.keyboard();
  EXPECT_FALSE(keyboard().KeyAvailable());
  bios.Push(keys::kAltG);
  bios.Push(keys::kShiftF1);
  EXPECT_FALSE(keyboard().KeyAvailable());
  EXPECT_TRUE(bios.empty());
  bios.Push(keys::kF1);
  EXPECT_TRUE(keyboard().KeyAvailable());
  EXPECT_TRUE(bios.empty());  // the key was taken; its text is being typed out
  EXPECT_EQ(keyboard().ReadKey(), 'C');
  EXPECT_EQ(keys_.waits, 0);
  EXPECT_EQ(keys_.takes, 0);
}

TEST_F(KeyboardTest, AvailabilityEndsAtTheFirstZeroOfASlot) {
  // A slot whose text stops early must not report the stale bytes behind its zero.
  keyboard().DefineKey(1, "A");
  memory().Write8(memory_map::kCodeSegment,
                  static_cast<uint16_t>(Keyboard::FunctionKeySlotsOffset() + 2), 'S');
  machine_.keyboard().Push(keys::kF1);
  EXPECT_TRUE(keyboard().KeyAvailable());
  EXPECT_EQ(keyboard().ReadKey(), 'A');
  EXPECT_FALSE(keyboard().KeyAvailable());
}

// The statement loop polls only while the poll work says so: an expansion must raise its byte
// for as long as ExpansionActive and drop it however the text ends (all bytes typed, an early
// zero met by a read, or by the availability test).
TEST_F(KeyboardTest, PollWorkFollowsTheExpansion) {
  KeyboardBios& bios = machine_.keyboard();
  auto expansion_work = [&] { return bios.poll_work().Pending(PollWork::kExpansion); };
  auto read_through = [&] {
    bios.Push(keys::kF1);
    EXPECT_EQ(keyboard().ReadKey(), 'A');
    EXPECT_TRUE(expansion_work());
    EXPECT_EQ(expansion_work(), keyboard().ExpansionActive());
  };
  keyboard().DefineKey(1, "ABCDEFGH");  // all eight bytes
  read_through();
  for (char c : std::string("BCDEFGH")) {
    EXPECT_TRUE(expansion_work());
    EXPECT_EQ(keyboard().ReadKey(), c);
  }
  EXPECT_FALSE(expansion_work());
  EXPECT_FALSE(keyboard().ExpansionActive());

  keyboard().DefineKey(1, "AB");  // a zero after two bytes, met by the next read
  read_through();
  EXPECT_EQ(keyboard().ReadKey(), 'B');
  bios.Push('z');
  EXPECT_EQ(keyboard().ReadKey(), 'z');
  EXPECT_FALSE(expansion_work());

  read_through();  // the same zero, met by the availability test
  EXPECT_EQ(keyboard().ReadKey(), 'B');
  EXPECT_FALSE(keyboard().KeyAvailable());
  EXPECT_FALSE(expansion_work());
  EXPECT_EQ(bios.PollDue(), bios.Busy());  // only the BIOS's own work (its ticks) is left
}

TEST_F(KeyboardTest, OnlyTheNewestKeySurvivesTheBreakPolls) {
  KeyboardBios& bios = machine_.keyboard();
  for (char c : {'a', 'b', 'c'}) bios.Push(static_cast<uint8_t>(c));
  for (int statement = 0; statement < 4; ++statement) keyboard().PollBreakKey();
  EXPECT_TRUE(keyboard().HasPendingKey());
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>('c'));
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::nullopt);
}

TEST_F(KeyboardTest, BreakPollRaisesBreakOnCtrlC) {
  machine_.keyboard().Push(keys::kPlainCtrlC);
  try {
    keyboard().PollBreakKey();
    FAIL() << "no Break";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kBreak);
  }
  EXPECT_FALSE(keyboard().HasPendingKey());
}

TEST_F(KeyboardTest, TakeKeyNoWaitReleasesOneHostKeyOnlyWhenNothingIsBuffered) {
  keys_.offered = {'x', keys::kAltG, 'y'};
  machine_.keyboard().Push('a');
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>('a'));
  EXPECT_EQ(keys_.takes, 0);
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>('x'));
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::nullopt);  // Alt-G gives nothing
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>('y'));
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::nullopt);
  EXPECT_EQ(keys_.waits, 0);
  // Ctrl-C comes back as its code; the caller decides about Break.
  keys_.offered = {keys::kPlainCtrlC};
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>(3));
}

TEST_F(KeyboardTest, ListingPause) {
  struct Case {
    const char* what;
    std::vector<uint16_t> buffered;
    std::vector<uint16_t> waiting;
    bool ends;
  };
  const Case cases[] = {
      {"no key", {}, {}, false},
      {"Ctrl-C ends", {keys::kPlainCtrlC}, {}, true},
      {"another key is dropped", {'x'}, {}, false},
      {"blank waits, then Ctrl-C ends", {' '}, {keys::kPlainCtrlC}, true},
      {"blank waits, then any key goes on", {' '}, {'q'}, false},
  };
  for (const Case& c : cases) {
    for (uint16_t key : c.buffered) machine_.keyboard().Push(key);
    keys_.waiting.assign(c.waiting.begin(), c.waiting.end());
    keys_.takes = 0;
    EXPECT_EQ(keyboard().ListingPause(), c.ends) << c.what;
    EXPECT_TRUE(machine_.keyboard().empty()) << c.what;
    EXPECT_TRUE(keys_.waiting.empty()) << c.what;
    EXPECT_EQ(keys_.takes, 0) << c.what;
    EXPECT_FALSE(keyboard().HasPendingKey()) << c.what;
  }
}

struct TrapF3 : KeyTrapHook {
  int pressed = 0;
  bool KeyTrapped(int key) override { return key == 3; }
  void KeyTrapPressed(int key) override { pressed = key; }
};

TEST_F(KeyboardTest, TrappedFunctionKeyGivesNothingAndIsReported) {
  TrapF3 traps;
  keyboard().set_key_trap_hook(&traps);
  keys_.waiting = {0x3D00, 0x3C00};  // F3, F2
  EXPECT_EQ(ReadAll(keyboard()), "AUTO ");
  EXPECT_EQ(traps.pressed, 3);
  traps.pressed = 0;
  machine_.keyboard().Push(0x3D00);
  EXPECT_FALSE(keyboard().KeyAvailable());  // the availability test reports it too
  EXPECT_EQ(traps.pressed, 3);
}

TEST_F(KeyboardTest, InitialWorkAreaSettings) {
  EXPECT_EQ(work().Word(work_area::kFunctionKeyTextsPointer), Keyboard::FunctionKeySlotsOffset());
  EXPECT_EQ(work().Word(work_area::kFunctionKeyTextsPointer + 2), memory_map::kCodeSegment);
  EXPECT_EQ(work().Byte(work_area::kDoubleByteMode), 1);
  EXPECT_FALSE(keyboard().KeywordShortcuts());
  EXPECT_FALSE(keyboard().DoubleByteMode());
  // The first function-key slot in the code segment holds F1's text.
  const uint16_t slot = Keyboard::FunctionKeySlotsOffset();
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, slot), 'C');
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + 3)), '\r');
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + 4)), 0);
  // The Ctrl-letter texts follow the twenty function keys.
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + 160)), 'A');
}

}  // namespace
}  // namespace basic::testing
