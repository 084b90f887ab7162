// OutputChannel: characters and columns of the screen and the printer for the PRINT family.
#include "statements/output_channel.h"

#include "console/console.h"
#include "console/printer.h"
#include "core/interpreter.h"

namespace basic {
namespace {

constexpr int kZoneWidth = 16;
constexpr uint8_t kCursorRight = 0x0C;

}  // namespace

// Any device code other than the printer's goes to the console; Device() has already masked out
// the WRITE mark, so WRITE's channel lands there too.
void OutputChannel::PutChar(uint8_t byte) {
  if (Device() == output_channel::kPrinter) {
    interpreter_.printer().PrinterPutChar(byte);
  } else {
    interpreter_.console().ConsolePutChar(byte);
  }
}

void OutputChannel::Write(const uint8_t* bytes, size_t count) {
  if (Device() != output_channel::kPrinter) {
    interpreter_.console().ConsoleWriteBytes(bytes, count);
    return;
  }
  // The printer takes the run byte by byte, in order; a count of 0 sends nothing.
  for (size_t i = 0; i < count; ++i) PutChar(bytes[i]);
}

void OutputChannel::LineBreak() {
  static constexpr uint8_t kLineBreak[] = {'\r', '\n'};
  Write(kLineBreak, sizeof kLineBreak);
}

int OutputChannel::Column() {
  if (Device() == output_channel::kPrinter) return interpreter_.printer().PrinterColumn();
  return interpreter_.console().ConsoleGetCursor().column;
}

int OutputChannel::TabLimit() {
  if (Device() == output_channel::kPrinter) return interpreter_.printer().PrinterWidth();
  return interpreter_.console().ScreenWidth();
}

// A count of 0 or less sends nothing, as when TAB(1) has just returned to the line's start.
void OutputChannel::MoveRight(int count) {
  const uint8_t move = Device() == output_channel::kPrinter ? ' ' : kCursorRight;
  for (int i = 0; i < count; ++i) PutChar(move);
}

void OutputChannel::NextZone() {
  const int column = Column();
  // Zones start at columns 1, 17, 33 and so on. Integer division makes the move always go forward:
  // column 16 gives 17, but column 17 gives 33.
  const int zone = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (Device() == output_channel::kPrinter) {
    const int width = interpreter_.printer().PrinterWidth();
    if (zone > width) {
      interpreter_.printer().PrinterNewLine();
      // The columns past the width carry over to the new line: with width 72, column 70 gives zone
      // 81 and 8 blanks.
      MoveRight(zone - width - 1);
    } else {
      MoveRight(zone - column);
    }
    return;
  }
  if (zone > interpreter_.console().ScreenWidth()) {
    // Unlike the printer, the screen carries no excess columns over.
    LineBreak();
  } else {
    MoveRight(zone - column);
  }
}

}  // namespace basic
