// LIST and LLIST: the lines of a range, detokenized, to the screen or the printer, with a look
// at the keyboard after each line (Ctrl-C ends the listing, a blank pauses it).
#include <cstdint>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_store.h"

namespace basic {
namespace {

void RequireUnprotected(Interpreter& interpreter) {
  if (interpreter.work_area().Byte(work_area::kProtectedFlag) != 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
}

// Lists the range through `put_line` (which shows the detokenized line buffer), then stops;
// Ctrl-C ends the listing with a beep and no message.
template <typename PutLine>
void ListRange(Interpreter& interpreter, LineRange range, PutLine put_line) {
  ProgramStore& program = interpreter.program();
  for (uint32_t at = range.first; at < range.end;) {
    const DetokenizedLine line = DetokenizeLine(interpreter, static_cast<uint16_t>(at));
    put_line(line);
    if (line.overflow) Raise(ErrorCode::kLineBufferOverflow);
    at += program.LineAt(static_cast<uint16_t>(at)).Size();
    if (interpreter.keyboard().ListingPause()) {
      interpreter.console().ConsoleBell();
      interpreter.execution().ReturnToReady();
      return;
    }
  }
  interpreter.execution().Stop();
}

// The page part of LLIST: nothing (no paging), a comma (60 lines a page) or a comma and a
// page length 0..255 (0: no paging).
uint8_t ParsePageLength(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (!text.Accept(',')) return 0;
  if (text.Peek() != token::kLineNumber) return Printer::kDefaultPageLength;
  const uint16_t lines = text.WordAt(static_cast<uint16_t>(text.position() + 1));
  text.set_position(static_cast<uint16_t>(text.position() + 3));
  if (lines > 255) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint8_t>(lines);
}

}  // namespace

void ListStatement(Interpreter& interpreter) {
  const LineRange range = ParseRange(interpreter, ListingMode::kScreen);
  RequireUnprotected(interpreter);
  Console& console = interpreter.console();
  const uint16_t segment = interpreter.work_area().segment();
  ListRange(interpreter, range, [&](const DetokenizedLine& line) {
    console.ConsoleWrite(segment, work_area::kLineBuffer, line.length - 2u);
    console.ConsoleClearToEndOfLine();
    console.ConsoleEndInputLine();  // the screen editor can take the line up again
  });
}

void LlistStatement(Interpreter& interpreter) {
  const LineRange range = ParseRange(interpreter, ListingMode::kPrinter);
  const uint8_t page_length = ParsePageLength(interpreter);
  interpreter.text().RequireEndOfStatement();
  RequireUnprotected(interpreter);
  Printer& printer = interpreter.printer();
  // The top margin precedes the first page without counting toward it, as the margins a page
  // break sends do not count toward the next page.
  printer.SetPrinterPageLength(0);
  const int top_lines = page_length != 0 ? printer.PrinterTopMargin() : 1;
  for (int i = 0; i < top_lines; ++i) printer.PrinterNewLine();
  printer.SetPrinterPageLength(page_length);
  printer.ResetPrinterLineCount();

  WorkArea& work_area = interpreter.work_area();
  const bool double_byte = interpreter.keyboard().DoubleByteMode();
  ListRange(interpreter, range, [&](const DetokenizedLine& line) {
    for (uint16_t i = 0; i + 2u < line.length; ++i) {
      uint8_t byte = work_area.Byte(static_cast<uint16_t>(work_area::kLineBuffer + i));
      if (byte < 0x20 && !(double_byte && byte == token::kDoubleByteChar)) byte = '?';
      printer.PrinterPutChar(byte);
    }
    printer.PrinterNewLine();
  });
}

}  // namespace basic
