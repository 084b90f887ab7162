// Function-key texts: KEY n's copy into the slot, and the KEY LIST / KEY LLIST listings.
#include <gtest/gtest.h>

#include "console_fixture.h"

namespace basic::testing {
namespace {

using KeyTextsTest = ConsoleFixture;

// Checks how key texts are stored in fixed slots of eight bytes and how they are listed on the
// screen and the printer. DefineKey fills a slot, KeyText reads it back, and ReadKey types it out.
// The listings go through all twenty keys unless Ctrl-C stops them.
TEST_F(KeyTextsTest, DefineKeyCutsAtEightAndClearsTheRestOfTheSlot) {
  keyboard().DefineKey(1, "ABCDEFGHIJ");
  EXPECT_EQ(keyboard().KeyText(1), "ABCDEFGH");
  keyboard().DefineKey(1, "Z");
  EXPECT_EQ(keyboard().KeyText(1), "Z");
  // Nothing of the old text is left behind the new one.
  const uint16_t slot = Keyboard::FunctionKeySlotsOffset();
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + i)), 0) << i;
  }
  keyboard().DefineKey(20, "x\ry");
  // Key n starts at (n - 1) * 8, so key 20 is at 152 and its second byte at 153. The carriage
  // return is stored as it is.
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + 19 * 8 + 1)),
            '\r');
  // The Ctrl-A slot right after key 20 is untouched.
  EXPECT_EQ(memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + 160)), 'A');
}

TEST_F(KeyTextsTest, AnEmptyTextMakesTheKeyTypeNothing) {
  keyboard().DefineKey(1, "");
  Press(keys::kF1);
  Type("q");
  // F1 is read first but has nothing to type, so the same call goes on to the q.
  EXPECT_EQ(keyboard().ReadKey(), 'q');
}

TEST_F(KeyTextsTest, DoubleByteCharacterIsCopiedWholeOrBlanksFillTheSlot) {
  work().SetByte(work_area::kDoubleByteMode, 0);
  keyboard().DefineKey(2, "ABCDE\x06\x30\x21");
  EXPECT_EQ(keyboard().KeyText(2), "ABCDE\x06\x30\x21");
  // Six letters leave two bytes, too few for the three of a double-byte character, so both become
  // blanks instead of half a character.
  keyboard().DefineKey(2, "ABCDEF\x06\x30\x21");
  EXPECT_EQ(keyboard().KeyText(2), "ABCDEF  ");
}

TEST_F(KeyTextsTest, KeyListShowsTheDefaults) {
  Print(">KEY LIST");
  ASSERT_TRUE(keyboard().ListKeys());
  const std::string tab(8, ' ');
  EXPECT_EQ(Row(1), ">KEY LIST");
  EXPECT_EQ(Row(2), tab + "PF  1 : CLS?");
  EXPECT_EQ(Row(3), tab + "PF  2 : AUTO");
  EXPECT_EQ(Row(4), tab + "PF  3 : LIST");
  EXPECT_EQ(Row(5), tab + "PF  4 : RUN?");
  EXPECT_EQ(Row(6), tab + "PF  5 : FILES?");
  EXPECT_EQ(Row(7), tab + "PF  6 : KEY LIST");
  EXPECT_EQ(Row(8), tab + "PF  7 : SAVE \"");
  EXPECT_EQ(Row(9), tab + "PF  8 : LOAD \"");
  EXPECT_EQ(Row(10), tab + "PF  9 : INPUT");
  EXPECT_EQ(Row(11), tab + "PF 10 : PRINT");
  EXPECT_EQ(Row(12), tab + "PF 11 :");
  EXPECT_EQ(Row(21), tab + "PF 20 :");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Cursor().row, 22);
  EXPECT_EQ(Cursor().column, 1);
}

TEST_F(KeyTextsTest, KeyListStopsOnCtrlC) {
  // The key is already waiting when the listing starts, yet key 1 is still shown: the test for
  // Ctrl-C comes after a line is written.
  machine_.keyboard().Push(keys::kPlainCtrlC);
  EXPECT_FALSE(keyboard().ListKeys());
  EXPECT_EQ(Row(2), std::string(8, ' ') + "PF  1 : CLS?");
  EXPECT_EQ(Row(3), "");
}

TEST_F(KeyTextsTest, KeyLlistPrintsAHeadingAndEveryKey) {
  // Ten lines are fewer than the listing needs, so a page skip would show up in the output.
  printer().SetPrinterPageLength(10);
  keyboard().DefineKey(11, std::string("\x1B") + "E");
  ASSERT_TRUE(keyboard().ListKeysToPrinter());
  std::string want = "\r\nFUNCTION KEY LIST\r\n\n";
  // AUTO, INPUT and PRINT end in a blank that the screen test cannot see. Control codes print as a
  // question mark, such as the escape in key 11.
  want += "PF  1 : CLS?\r\nPF  2 : AUTO \r\nPF  3 : LIST\r\nPF  4 : RUN?\r\nPF  5 : FILES?\r\n";
  want += "PF  6 : KEY LIST\r\nPF  7 : SAVE \"\r\nPF  8 : LOAD \"\r\nPF  9 : INPUT \r\n";
  want += "PF 10 : PRINT \r\nPF 11 : ?E\r\n";
  for (int key = 12; key <= 20; ++key) want += "PF " + std::to_string(key) + " : \r\n";
  EXPECT_EQ(printer_.bytes, want);
  EXPECT_EQ(work().Byte(work_area::kPrinterPageLength), 0);  // no page skips in between
}

}  // namespace
}  // namespace basic::testing
