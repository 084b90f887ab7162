// Printer driver: column tracking and LPOS, the line break at the width, control codes, page
// skipping, and the wait for a printer that is not ready.
#include "console/printer.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace basic::testing {
namespace {

using PrinterTest = ConsoleFixture;

// The break is held back until another character needs room. After 80 characters the column is 81
// and nothing extra has been sent; 'b' then brings the line break first and leaves the column at
// 2.
TEST_F(PrinterTest, BreaksBeforeTheCharacterThatWouldPassTheWidth) {
  printer().PrinterWrite(std::string(80, 'a'));
  EXPECT_EQ(printer().PrinterColumn(), 81);
  EXPECT_EQ(printer_.bytes, std::string(80, 'a'));
  printer().PrinterPutChar('b');
  EXPECT_EQ(printer().PrinterColumn(), 2);
  EXPECT_EQ(printer_.bytes, std::string(80, 'a') + "\r\nb");
}

TEST_F(PrinterTest, ControlCodesNeitherAdvanceNorBreak) {
  printer().PrinterWrite(std::string(80, 'a'));
  // Sent at column 81, where a printable character would force a break, so a control code wrongly
  // counted as one would show up in the bytes.
  printer().PrinterWrite("\x1B\x07\n");
  EXPECT_EQ(printer().PrinterColumn(), 81);
  EXPECT_EQ(printer_.bytes, std::string(80, 'a') + "\x1B\x07\n");
  printer().PrinterPutChar('\r');
  EXPECT_EQ(printer().PrinterColumn(), 1);
}

TEST_F(PrinterTest, WidthsChangeTheBreak) {
  printer().SetPrinterWidth(30);
  printer().PrinterWrite(std::string(31, 'x'));
  EXPECT_EQ(printer_.bytes, std::string(30, 'x') + "\r\nx");
  printer_.bytes.clear();
  printer().SetPrinterWidth(Printer::kNoLineBreak);
  // The 'x' left the column at 2; the new line puts it back to 1, so that 200 characters end at
  // 201. The column is still counted when no break is made.
  printer().PrinterNewLine();
  printer().PrinterWrite(std::string(200, 'y'));
  EXPECT_EQ(printer_.bytes, "\r\n" + std::string(200, 'y'));
  EXPECT_EQ(printer().PrinterColumn(), 201);
}

TEST_F(PrinterTest, PageLengthAddsSixLineFeedsAndRestartsTheCount) {
  printer().SetPrinterPageLength(60);
  printer().ResetPrinterLineCount();
  for (int line = 0; line < 59; ++line) printer().PrinterNewLine();
  EXPECT_EQ(work().Byte(work_area::kPrinterLineCount), 59);
  printer_.bytes.clear();
  printer().PrinterNewLine();
  // One line feed belongs to the 60th line and six skip to the next page, which makes seven after
  // the carriage return.
  EXPECT_EQ(printer_.bytes, "\r\n\n\n\n\n\n\n");
  EXPECT_EQ(work().Byte(work_area::kPrinterLineCount), 0);
  EXPECT_EQ(printer().PrinterColumn(), 1);
  // A page length of 0 turns the skipping off, so 70 line feeds pass through with nothing added.
  printer().SetPrinterPageLength(0);
  printer_.bytes.clear();
  for (int line = 0; line < 70; ++line) printer().PrinterPutChar('\n');
  EXPECT_EQ(printer_.bytes, std::string(70, '\n'));
}

TEST_F(PrinterTest, InitialSettings) {
  EXPECT_EQ(printer().PrinterColumn(), 1);
  EXPECT_EQ(printer().PrinterWidth(), 80);
  EXPECT_EQ(work().Byte(work_area::kPrinterPageLength), 0);
  EXPECT_EQ(printer().PrinterTopMargin(), 3);
  EXPECT_EQ(work().Byte(work_area::kPrinterBottomMargin), 3);
}

TEST_F(PrinterTest, NotReadyPrinterIsWaitedForAndKeysAreKept) {
  printer_.not_ready_rounds = 3;
  // The key arrives while the printer is being waited for. The wait must look for Ctrl-C without
  // losing other keys, so 'k' can still be taken afterwards.
  machine_.keyboard().Push('k');
  printer().PrinterPutChar('A');
  EXPECT_EQ(printer_.bytes, "A");
  EXPECT_EQ(keyboard().TakeKeyNoWait(), std::optional<uint8_t>('k'));
}

TEST_F(PrinterTest, CtrlCBreaksTheWait) {
  printer_.not_ready_rounds = 1000;
  machine_.keyboard().Push(keys::kPlainCtrlC);
  try {
    printer().PrinterPutChar('A');
    FAIL() << "no Break";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kBreak);
  }
  // The character that was waiting is dropped, not sent late.
  EXPECT_EQ(printer_.bytes, "");
}

TEST_F(PrinterTest, DoubleByteCharacterStaysOnOneLine) {
  work().SetByte(work_area::kDoubleByteMode, 0);
  printer().SetPrinterWidth(30);
  // One column of 30 is left and the character needs two, so the break comes before its leading
  // 06. That code takes no column, which is why the count ends at 3.
  printer().PrinterWrite(std::string(29, 'a'));
  printer().PrinterWrite("\x06\x30\x21");
  EXPECT_EQ(printer_.bytes, std::string(29, 'a') + "\r\n\x06\x30\x21");
  EXPECT_EQ(printer().PrinterColumn(), 3);
}

}  // namespace
}  // namespace basic::testing
