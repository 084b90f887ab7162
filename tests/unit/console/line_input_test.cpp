// Line input: what a typed line leaves in the line buffer and on the screen, the editing keys,
// the modes' differences, function-key and shortcut typing, and TINPUT's right-aligned entry.
#include <gtest/gtest.h>

#include "console_fixture.h"

namespace basic::testing {
namespace {

class LineInputTest : public ConsoleFixture {
 protected:
  // Reads into the start of the line buffer, which is where LineBuffer() looks. Queue the keys
  // with Type or Press first, ending in one that finishes the read: when the queue runs dry the
  // read throws SessionEnd instead of returning.
  LineRead Read(LineMode mode, uint16_t maximum = 255) {
    return keyboard().ReadLine(mode, maximum, work_area::kLineBuffer);
  }
};

TEST_F(LineInputTest, EnterStoresTheLineAndMarksItsEndOnTheScreen) {
  Print(">");
  Type("PRINT 1\r");
  LineRead read = Read(LineMode::kCommand);
  EXPECT_EQ(read.end, LineEnd::kEnter);
  // The length leaves out the carriage return: 7 for "PRINT 1", although eight codes are stored.
  EXPECT_EQ(read.length, 7);
  EXPECT_EQ(LineBuffer(), "PRINT 1\r");
  EXPECT_EQ(Row(1), ">PRINT 1\r");
  // The prompt takes column 1 and the text columns 2 to 8, so the mark lands in column 9.
  EXPECT_EQ(CharAt(1, 9), Console::kLineEndMark);
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(Cursor().column, 1);
  EXPECT_EQ(screen_.bells, 0);
}

TEST_F(LineInputTest, ProgramInputWritesNoLineEnd) {
  Type("42\r");
  LineRead read = Read(LineMode::kProgramInput);
  EXPECT_EQ(read.length, 2);
  EXPECT_EQ(LineBuffer(), "42\r");
  EXPECT_EQ(Row(1), "42");
  EXPECT_EQ(Cursor().row, 1);
  // Two characters from column 1 leave the cursor in column 3, where later output would continue
  // on the same row.
  EXPECT_EQ(Cursor().column, 3);
}

TEST_F(LineInputTest, EditingKeys) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::string line;
    std::string row;
    int bells;
  };
  const Case cases[] = {
      {"backspace removes the last character",
       {'A', 'B', 'C', keys::kBackspace, 'D', '\r'},
       "ABD\r",
       "ABD\r",
       0},
      {"backspace on an empty line rings", {keys::kBackspace, 'x', '\r'}, "x\r", "x\r", 1},
      {"Ctrl-X erases everything typed",
       {'H', 'E', 'L', 'L', 'O', keys::kCtrlX, 'H', 'I', '\r'},
       "HI\r",
       "HI\r",
       0},
      {"Ctrl-X on an empty line rings", {keys::kCtrlX, '\r'}, "\r", "\r", 1},
      {"Del and Ins ring", {'a', keys::kDel, keys::kIns, '\r'}, "a\r", "a\r", 2},
      {"other control codes ring", {'a', 0x01, 0x1B, '\r'}, "a\r", "a\r", 2},
      {"a cursor key after a character rings", {'a', keys::kUp, '\r'}, "a\r", "a\r", 1},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared screen and a zero bell count, because both would otherwise
    // carry over and spoil the Row(1) and bell checks.
    console().ConsoleClearScreen();
    screen_.bells = 0;
    keys_.waiting.assign(c.keys.begin(), c.keys.end());
    Read(LineMode::kCommand);
    EXPECT_EQ(LineBuffer(), c.line) << c.what;
    EXPECT_EQ(Row(1), c.row) << c.what;
    EXPECT_EQ(screen_.bells, c.bells) << c.what;
  }
}

// 'a' fills column 80 of row 1 and 'b' wraps to row 2. The two erases must walk back over that
// boundary, so 'c' takes column 80 again and the end mark falls in row 2, column 1.
TEST_F(LineInputTest, BackspaceAcrossARowBoundary) {
  console().ConsoleSetCursor(1, 80);
  Type("ab");
  Press(keys::kBackspace);
  Press(keys::kBackspace);
  Type("c\r");
  Read(LineMode::kCommand);
  EXPECT_EQ(LineBuffer(), "c\r");
  EXPECT_EQ(CharAt(1, 80), 'c');
  EXPECT_EQ(CharAt(2, 1), Console::kLineEndMark);
}

// With a maximum of 3, A, B and C are stored while D and E ring once each. Enter still works on a
// full line, and its carriage return is stored after the third character, so the buffer needs one
// byte more than the maximum.
TEST_F(LineInputTest, FullLineRingsForEveryExtraCharacter) {
  Type("ABCDE\r");
  LineRead read = Read(LineMode::kCommand, 3);
  EXPECT_EQ(read.length, 3);
  EXPECT_EQ(LineBuffer(), "ABC\r");
  EXPECT_EQ(screen_.bells, 2);
}

TEST_F(LineInputTest, CursorKeysOnAnEmptyCommandLineGoToTheEditor) {
  struct Case {
    LineMode mode;
    uint16_t key;
    bool editor;
  };
  const Case cases[] = {{LineMode::kCommand, keys::kUp, true},
                        {LineMode::kCommand, keys::kLeft, true},
                        {LineMode::kCommand, 0x000B, true},
                        {LineMode::kCommand, keys::kHome, false},  // 0Ch is not an editor code
                        {LineMode::kAuto, keys::kUp, false},
                        {LineMode::kProgramInput, keys::kUp, false}};
  for (const Case& c : cases) {
    screen_.bells = 0;
    // The '\r' lets the modes that refuse the key finish the read; where the key goes to the
    // editor, it is never taken.
    keys_.waiting = {c.key, '\r'};
    LineRead read = Read(c.mode);
    if (c.editor) {
      EXPECT_EQ(read.end, LineEnd::kEditorKey);
      // Editor keys are reported as one-byte codes, not as the key code read: Up becomes 1Eh and
      // Left 1Ch, while 0Bh keeps its value.
      EXPECT_EQ(read.editor_key, static_cast<uint8_t>(c.key == 0x000B      ? 0x0B
                                                      : c.key == keys::kUp ? 0x1E
                                                                           : 0x1C));
      keys_.waiting.clear();
    } else {
      EXPECT_EQ(read.end, LineEnd::kEnter);
      EXPECT_EQ(screen_.bells, 1);
    }
  }
}

TEST_F(LineInputTest, BreakInEachMode) {
  // Command mode: the bell, a carriage return stored, a new line.
  Type("AB\x03");
  LineRead read = Read(LineMode::kCommand);
  EXPECT_EQ(read.end, LineEnd::kBreak);
  // Break keeps what was typed before it, so the buffer holds a complete line here too.
  EXPECT_EQ(LineBuffer(), "AB\r");
  EXPECT_EQ(screen_.bells, 1);
  EXPECT_EQ(Cursor().row, 2);
  // Program input: no bell.
  screen_.bells = 0;
  Type("\x03");
  EXPECT_EQ(Read(LineMode::kProgramInput).end, LineEnd::kBreak);
  EXPECT_EQ(screen_.bells, 0);
  // Program input after CONT N: only the bell, the key is ignored.
  work().SetByte(work_area::kContNFlag, 1);
  // Z and Y stand on either side of the Ctrl-C to show that the read carries on: both are stored,
  // with nothing between them.
  Type("Z\x03Y\r");
  read = Read(LineMode::kProgramInput);
  EXPECT_EQ(read.end, LineEnd::kEnter);
  EXPECT_EQ(LineBuffer(), "ZY\r");
  EXPECT_EQ(screen_.bells, 1);
}

// The text of F1 brings its own carriage return and ends the read alone. The text of F6 does not,
// so that read needs a typed Enter.
TEST_F(LineInputTest, FunctionKeysTypeThroughTheSameSteps) {
  Press(keys::kF1);
  LineRead read = Read(LineMode::kCommand);
  EXPECT_EQ(read.end, LineEnd::kEnter);
  EXPECT_EQ(LineBuffer(), "CLS\r");
  Press(keys::kF6);
  Type("\r");
  Read(LineMode::kCommand);
  EXPECT_EQ(LineBuffer(), "KEY LIST\r");
}

TEST_F(LineInputTest, KeywordShortcutsOnlyAtTheCommandLevel) {
  Press(keys::kCtrlF);
  Press(keys::kAltG);
  Type("\r");
  Read(LineMode::kCommand);
  // Each shortcut types its keyword with a space after it, hence the space before the carriage
  // return.
  EXPECT_EQ(LineBuffer(), "FOR GOSUB \r");
  EXPECT_FALSE(keyboard().KeywordShortcuts());  // only while the read runs
  Press(keys::kCtrlF);
  Press(keys::kAltG);
  Type("\r");
  Read(LineMode::kAuto);
  EXPECT_EQ(LineBuffer(), "FOR GOSUB \r");
  screen_.bells = 0;
  Press(keys::kCtrlF);
  Press(keys::kAltG);
  Type("\r");
  Read(LineMode::kProgramInput);
  EXPECT_EQ(LineBuffer(), "\r");
  EXPECT_EQ(screen_.bells, 1);  // Ctrl-F is code 6 there; Alt-G gives nothing
}

TEST_F(LineInputTest, AutoModeReadsBehindTheNumber) {
  // The three places skipped belong to "10 ", and the maximum drops from 255 to 252 to match.
  // Print puts the number on the screen only; the length counts just the typed END.
  const uint16_t start = work_area::kLineBuffer + 3;
  Print("10 ");
  Type("END\r");
  LineRead read = keyboard().ReadLine(LineMode::kAuto, 252, start);
  EXPECT_EQ(read.length, 3);
  EXPECT_EQ(work().Byte(start), 'E');
  EXPECT_EQ(work().Byte(static_cast<uint16_t>(start + 3)), '\r');
  EXPECT_EQ(Row(1), "10 END\r");
}

// The maximum of 1000 does not take effect: of 300 characters 255 are stored and the other 45
// ring.
TEST_F(LineInputTest, MaximumAboveTheLineLengthIsHeldAt255) {
  std::string text(300, 'k');
  Type(text + "\r");
  LineRead read = Read(LineMode::kCommand, 1000);
  EXPECT_EQ(read.length, 255);
  EXPECT_EQ(screen_.bells, 45);
}

TEST_F(LineInputTest, SessionEndDuringAReadRestoresTheShortcutFlag) {
  // No Enter follows, so the read runs out of keys after 'c' and leaves by the exception. The flag
  // has to be cleared on that path as well as on a normal return.
  Type("abc");
  EXPECT_THROW(Read(LineMode::kCommand), SessionEnd);
  EXPECT_FALSE(keyboard().KeywordShortcuts());
}

TEST_F(LineInputTest, DoubleByteCharactersAreWholeForStorageAndErasing) {
  work().SetByte(work_area::kDoubleByteMode, 0);
  // The literal is split because 'b' is a hex digit and would otherwise be taken into the \x21
  // escape.
  Type(
      "a\x06\x30\x21"
      "b");
  Press(keys::kBackspace);
  // The first erase removes 'b'; this one removes all three codes 06 30 21 together, leaving only
  // 'a'.
  Press(keys::kBackspace);
  Type("\x06\x30\x22\r");
  Read(LineMode::kProgramInput);
  EXPECT_EQ(LineBuffer(), "a\x06\x30\x22\r");
  // The leading 06 is stored in the buffer but does not appear on the screen.
  EXPECT_EQ(Row(1), "a\x30\x22");
  // Too few places left: the three codes are read and dropped with the bell.
  screen_.bells = 0;
  // After 'a' and 'b' two of the four places are left and the character needs three. It is refused
  // whole, with one bell rather than three.
  Type("ab\x06\x30\x21\r");
  LineRead read = Read(LineMode::kProgramInput, 4);
  EXPECT_EQ(read.length, 2);
  EXPECT_EQ(screen_.bells, 1);
}

class RightAlignedTest : public ConsoleFixture {};

TEST_F(RightAlignedTest, TextEndsInTheStartColumn) {
  console().ConsoleSetCursor(5, 40);
  Type("123");
  LineRead read{};
  Type("\r");
  read = keyboard().ReadRightAligned(10);
  EXPECT_EQ(read.end, LineEnd::kEnter);
  EXPECT_EQ(LineBuffer(), "123\r");
  // The three digits take columns 38 to 40, so 37 blanks stand before them and the cursor stays in
  // column 40.
  EXPECT_EQ(Row(5), std::string(37, ' ') + "123");
  EXPECT_EQ(Cursor().row, 5);
  EXPECT_EQ(Cursor().column, 40);
}

TEST_F(RightAlignedTest, DelAndCtrlXRedrawTowardsTheStartColumn) {
  console().ConsoleSetCursor(5, 40);
  Type("123");
  // This entry erases with 7Fh; the backspace key only rings here.
  Press(0x7F);
  Type("\r");
  keyboard().ReadRightAligned(10);
  EXPECT_EQ(LineBuffer(), "12\r");
  // The remaining "12" moves right by one, into columns 39 and 40.
  EXPECT_EQ(Row(5), std::string(38, ' ') + "12");
  EXPECT_EQ(Cursor().column, 40);

  console().ConsoleClearScreen();
  console().ConsoleSetCursor(5, 40);
  Type("456");
  Press(keys::kCtrlX);
  Type("7\r");
  keyboard().ReadRightAligned(10);
  EXPECT_EQ(LineBuffer(), "7\r");
  // The blanks in columns 38 and 39 show that Ctrl-X also wiped the old digits from the screen.
  EXPECT_EQ(Row(5), std::string(39, ' ') + "7");
  EXPECT_EQ(Cursor().column, 40);
}

TEST_F(RightAlignedTest, BellsForControlCodesEmptyDeletesAndAFullEntry) {
  console().ConsoleSetCursor(1, 20);
  Press(0x7F);
  Press(keys::kCtrlX);
  Press(keys::kBackspace);
  Type("abc\r");
  keyboard().ReadRightAligned(2);
  EXPECT_EQ(LineBuffer(), "ab\r");
  // One bell each for 7Fh and Ctrl-X on an empty entry, for the backspace, and for 'c' beyond the
  // maximum of 2.
  EXPECT_EQ(screen_.bells, 4);
  EXPECT_EQ(Row(1), std::string(18, ' ') + "ab");
}

TEST_F(RightAlignedTest, BreakEndsTheEntry) {
  console().ConsoleSetCursor(3, 10);
  Type("9\x03");
  LineRead read = keyboard().ReadRightAligned(5);
  EXPECT_EQ(read.end, LineEnd::kBreak);
  EXPECT_EQ(LineBuffer(), "9\r");
  // Break moves to the next row, unlike Enter, which leaves the cursor in the start column.
  EXPECT_EQ(Cursor().row, 4);
}

}  // namespace
}  // namespace basic::testing
