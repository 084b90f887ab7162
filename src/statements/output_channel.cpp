// OutputChannel: characters and columns of the screen, the printer and the current file for
// the PRINT family.
#include "statements/output_channel.h"

#include "console/console.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "files/file_table.h"

namespace basic {
namespace {

// Routes output bytes to the screen, the printer or the current file, picking the device from the
// channel code on each call. The channel stores no column: Column asks the device, so moves are
// made by writing characters and the device's own count follows.
constexpr int kZoneWidth = 16;
constexpr uint8_t kCursorRight = 0x0C;
constexpr int kFileTabLimit = 255;

}  // namespace

void OutputChannel::PutChar(uint8_t byte) {
  switch (Device()) {
    case output_channel::kScreen:
      interpreter_.console().ConsolePutChar(byte);
      break;
    case output_channel::kPrinter:
      interpreter_.printer().PrinterPutChar(byte);
      break;
    default:
      FilePutChar(interpreter_, byte);
  }
}

// The screen takes the whole run in one call; the other devices get it byte by byte.
void OutputChannel::Write(const uint8_t* bytes, size_t count) {
  if (Device() == output_channel::kScreen) {
    interpreter_.console().ConsoleWriteBytes(bytes, count);
    return;
  }
  for (size_t i = 0; i < count; ++i) PutChar(bytes[i]);
}

void OutputChannel::LineBreak() {
  static constexpr uint8_t kLineBreak[] = {'\r', '\n'};
  Write(kLineBreak, sizeof kLineBreak);
}

int OutputChannel::Column() {
  switch (Device()) {
    case output_channel::kScreen:
      return interpreter_.console().ConsoleGetCursor().column;
    case output_channel::kPrinter:
      return interpreter_.printer().PrinterColumn();
    default:
      return FileColumn(interpreter_);
  }
}

int OutputChannel::TabLimit() {
  switch (Device()) {
    case output_channel::kScreen:
      return interpreter_.console().ScreenWidth();
    case output_channel::kPrinter:
      return interpreter_.printer().PrinterWidth();
    default:
      return kFileTabLimit;
  }
}

// A count of zero or less writes nothing, which NextZone relies on when a zone starts exactly one
// past the printer width.
void OutputChannel::MoveRight(int count) {
  const uint8_t move = Device() == output_channel::kScreen ? kCursorRight : ' ';
  for (int i = 0; i < count; ++i) PutChar(move);
}

void OutputChannel::NextZone() {
  const int column = Column();
  // Columns 1 to 16 give 17 and column 17 gives 33, so the comma always advances at least one
  // column.
  const int zone = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (Device() == output_channel::kPrinter) {
    const int width = interpreter_.printer().PrinterWidth();
    if (zone > width) {
      interpreter_.printer().PrinterNewLine();
      // The part of the move beyond the width carries over: at column 35 of 40 the zone is 49, so
      // 8 blanks start the new line.
      MoveRight(zone - width - 1);
    } else {
      MoveRight(zone - column);
    }
    return;
  }
  // A file has no width: the zone is always reached on the same line.
  if (Device() == output_channel::kFile || zone <= interpreter_.console().ScreenWidth()) {
    MoveRight(zone - column);
  } else {
    // Unlike the printer, the screen carries nothing over; the next item starts right after the
    // break.
    LineBreak();
  }
}

}  // namespace basic
