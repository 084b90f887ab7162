// Printer driver: PrinterColumn, the line break at PrinterWidth, page skipping, and the wait
// for a ready printer.
#include "console/printer.h"

#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"

namespace basic {

// The object keeps only a reference to the interpreter. Column, width, page length and line count
// live as bytes in the WorkArea, so its work area must be usable before this runs.
Printer::Printer(Interpreter& interpreter) : interpreter_(interpreter) {
  WorkArea& work = interpreter_.work_area();
  work.SetByte(work_area::kPrinterColumn, 1);
  work.SetByte(work_area::kPrinterWidth, 80);
  work.SetByte(work_area::kPrinterPageLength, 0);
  work.SetByte(work_area::kPrinterLineCount, 0);
  work.SetByte(work_area::kPrinterTopMargin, 3);
  work.SetByte(work_area::kPrinterBottomMargin, 3);
  work.SetByte(work_area::kSerialColumn, 1);
  work.SetByte(work_area::kSerialPorts, 1);
}

uint8_t Printer::PrinterColumn() const {
  return interpreter_.work_area().Byte(work_area::kPrinterColumn);
}
uint8_t Printer::PrinterWidth() const {
  return interpreter_.work_area().Byte(work_area::kPrinterWidth);
}
uint8_t Printer::PrinterTopMargin() const {
  return interpreter_.work_area().Byte(work_area::kPrinterTopMargin);
}

void Printer::SetPrinterWidth(uint8_t width) {
  interpreter_.work_area().SetByte(work_area::kPrinterWidth, width);
}

void Printer::SetPrinterPageLength(uint8_t lines) {
  interpreter_.work_area().SetByte(work_area::kPrinterPageLength, lines);
}

void Printer::ResetPrinterLineCount() {
  interpreter_.work_area().SetByte(work_area::kPrinterLineCount, 0);
}

void Printer::PrinterPutChar(uint8_t c) {
  WorkArea& work = interpreter_.work_area();
  const uint8_t width = PrinterWidth();
  uint8_t column = PrinterColumn();
  if (c == '\r') {
    column = 1;
  } else if (c == '\n') {
    // The column stays.
  } else if (c == token::kDoubleByteChar && interpreter_.keyboard().DoubleByteMode()) {
    // The prefix takes no column but keeps the character's two columns on one line.
    if (width != kNoLineBreak && column + 1 > width) {
      // At width 80 a prefix at column 79 stays, as its character fills 79 and 80; at column 80
      // the break comes first.
      PrinterNewLine();
      // The nested calls have stored column 1, but this local copy is stale and would overwrite it
      // at the end.
      column = 1;
    }
  } else if (width == kNoLineBreak) {
    if (c >= 0x20) ++column;
  } else if (c >= 0x20) {
    // The break waits for the next printable character: 80 characters at width 80 leave the column
    // at 81, and a carriage return then ends the line without an extra blank one.
    if (column > width) {
      PrinterNewLine();
      column = 1;
    }
    ++column;
  }
  // Sent after any break, so the byte lands on the new line. Control codes go out too, without
  // advancing the column.
  SendByte(c);
  if (c == '\n') {
    const uint8_t count = static_cast<uint8_t>(work.Byte(work_area::kPrinterLineCount) + 1);
    work.SetByte(work_area::kPrinterLineCount, count);
    const uint8_t page = work.Byte(work_area::kPrinterPageLength);
    // With page length 60 and margins of 3 and 3, the 60th line feed resets the count and sends 6
    // more.
    if (page != 0 && count >= page) {
      work.SetByte(work_area::kPrinterLineCount, 0);
      const int skip =
          work.Byte(work_area::kPrinterTopMargin) + work.Byte(work_area::kPrinterBottomMargin);
      // SendByte bypasses the line count, so the skipped lines don't count towards the next page.
      for (int i = 0; i < skip; ++i) SendByte('\n');
    }
  }
  work.SetByte(work_area::kPrinterColumn, column);
}

void Printer::PrinterWrite(uint16_t segment, uint16_t offset, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The cast wraps the offset past 0xFFFF to 0 within the same segment.
    PrinterPutChar(interpreter_.memory().Read8(segment, static_cast<uint16_t>(offset + i)));
  }
}

void Printer::PrinterWrite(std::string_view text) {
  for (char c : text) PrinterPutChar(static_cast<uint8_t>(c));
}

void Printer::PrinterNewLine() {
  // Only the carriage return resets the column; the line feed advances the line count.
  PrinterPutChar('\r');
  PrinterPutChar('\n');
}

// A printer that is not ready is waited for without limit; only Ctrl-C (Break) leaves the wait.
void Printer::SendByte(uint8_t c) {
  PrinterPort& port = interpreter_.machine().printer();
  for (;;) {
    const uint8_t status = port.Status();
    // Ready means paper present and printer selected; the status is read afresh each round.
    if ((status & PrinterPort::kPaperOut) == 0 && (status & PrinterPort::kSelected) != 0) break;
    interpreter_.keyboard().PollBreakKey();
    interpreter_.machine().keyboard().Tick();
  }
  port.Print(c);
}

}  // namespace basic
