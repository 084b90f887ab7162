// Console output driver over the video BIOS: control characters, attributes, line ends.
#include "console/console.h"

#include <algorithm>
#include <cstring>

#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/error_messages.h"
#include "platform/memory_map.h"

namespace basic {

namespace {
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCursorRight = 0x0C;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBlank = 0x20;
constexpr int kColumns = VideoBios::kColumns;
constexpr int kRows = VideoBios::kRows;
}  // namespace

Console::Console(Interpreter& interpreter)
    : interpreter_(interpreter),
      video_(interpreter.machine().video()),
      shadow_segment_(memory_map::kBiosDataSegment),
      shadow_offset_(memory_map::kScreenShadowOffset) {
  WorkArea& work = interpreter_.work_area();
  work.SetByte(work_area::kScreenWidth, kColumns);
  work.SetByte(work_area::kScreenHeight, kRows);
  work.SetByte(work_area::kTextAttribute, kInitialAttribute);
  work.SetByte(work_area::kDisplayPage, 0);
  work.SetWord(work_area::kColorPair, 0x0002);
  work.SetByte(work_area::kGraphicsColorByte, 0x01);
  work.SetByte(work_area::kCursorVisible, 1);
  work.SetWord(work_area::kBiosDataSegmentWord, memory_map::kBiosDataSegment);
}

uint8_t Console::TextAttribute() const {
  return interpreter_.work_area().Byte(work_area::kTextAttribute);
}
uint8_t Console::ScreenWidth() const {
  return interpreter_.work_area().Byte(work_area::kScreenWidth);
}
uint8_t Console::ScreenHeight() const {
  return interpreter_.work_area().Byte(work_area::kScreenHeight);
}
bool Console::CursorVisible() const {
  return interpreter_.work_area().Byte(work_area::kCursorVisible) != 0;
}

void Console::ConsoleInit() {
  Memory& memory = interpreter_.memory();
  plane_info_ = video_.PlaneInfo();
  VideoShadowInfo shadow = video_.ShadowInfo();
  shadow_offset_ = memory.Read16(shadow.segment, shadow.shadow_offset_offset);
  shadow_segment_ = memory.Read16(shadow.segment, shadow.shadow_segment_offset);
  if (shadow.font_segment != 0) font_segment_ = shadow.font_segment;
  video_.SetMode(3);
  interpreter_.work_area().SetWord(work_area::kColorPair, 0x0002);
  ConsoleClearScreen();
}

// A cell's offset as the teletype sees it: 80 cells per row from the shadow start.
uint16_t Console::ShadowCell(int row0, int column0) const {
  return static_cast<uint16_t>(shadow_offset_ + 2 * (row0 * kColumns + column0));
}

void Console::BiosSetCursor(int row0, int column0) {
  video_.SetCursor({static_cast<uint8_t>(row0), static_cast<uint8_t>(column0)});
}

void Console::ConsolePutChar(uint8_t c) {
  if (double_byte_bytes_ > 0) {
    --double_byte_bytes_;
    PutCell(c, double_byte_bytes_ == 1 ? kDoubleByteLead : 0);
    return;
  }
  if (c == token::kDoubleByteChar && interpreter_.keyboard().DoubleByteMode()) {
    double_byte_bytes_ = 2;
    return;
  }
  switch (c) {
    case kBackspace: {
      const BiosCursor cursor = video_.GetCursor();
      if (cursor.column > 0) {
        BiosSetCursor(cursor.row, cursor.column - 1);
      } else if (cursor.row > 0) {
        BiosSetCursor(cursor.row - 1, kColumns - 1);
      } else {
        BiosSetCursor(kRows - 1, kColumns - 1);
      }
      return;
    }
    case kTab:
      // The blanks keep the attributes their cells already have.
      do {
        video_.Teletype(kBlank);
      } while (video_.GetCursor().column % 8 != 0);
      return;
    case kCursorRight: {
      const BiosCursor cursor = video_.GetCursor();
      if (cursor.column + 1 < kColumns) {
        BiosSetCursor(cursor.row, cursor.column + 1);
      } else {
        ConsolePutChar('\r');
        ConsolePutChar('\n');
      }
      return;
    }
    default:
      PutCell(c, 0);
      return;
  }
}

// In double-byte mode bit 7 of a cell's attribute is the lead flag, set only by PutCell. Every
// cell the console writes takes its attribute from here, so here the video BIOS learns whether
// the flag is in use.
uint8_t Console::CellAttribute() const {
  const uint8_t attribute = TextAttribute();
  const bool double_byte = interpreter_.keyboard().DoubleByteMode();
  video_.set_double_byte_cells(double_byte);
  return double_byte ? attribute & ~kDoubleByteLead : attribute;
}

// The cell under the cursor takes the attribute, then the teletype writes the byte into it.
void Console::PutCell(uint8_t c, uint8_t lead) {
  const BiosCursor cursor = video_.GetCursor();
  Memory& memory = interpreter_.memory();
  const auto cell = static_cast<uint16_t>(ShadowCell(cursor.row, cursor.column) + 1);
  auto attribute = static_cast<uint8_t>(CellAttribute() | lead);
  if (c == '\r' || c == '\n' || c == kBell) {
    attribute = video_.ControlAttribute(memory.Read8(shadow_segment_, cell), attribute);
  }
  memory.Store8(shadow_segment_, cell, attribute);
  // The attribute byte lies in the shadow, never on the cursor bytes, so the cursor holds.
  video_.TeletypeAt(c, cursor);
}

// Runs of bytes that would each go to PutCell go to the BIOS in one call, which stamps
// TextAttribute into every cell before its character just as PutCell does (its cells are the
// shadow that function 71h reported). The bytes that
// ConsolePutChar may act on itself are all below 20h, one bit each in `kInterpreted`; the
// double-byte prefix is among them in either mode, since ConsolePutChar knows the mode.
void Console::ConsoleWriteBytes(const uint8_t* bytes, size_t count) {
  static constexpr uint32_t kInterpreted =
      1u << kBackspace | 1u << kTab | 1u << kCursorRight | 1u << token::kDoubleByteChar;
  const auto interprets = [](uint8_t c) { return c < 32 && (kInterpreted >> c & 1) != 0; };
  size_t start = 0;
  while (start < count) {
    // The two bytes after a double-byte prefix are cells whatever they are.
    if (double_byte_bytes_ > 0 || interprets(bytes[start])) {
      ConsolePutChar(bytes[start++]);
      continue;
    }
    size_t end = start + 1;
    while (end < count && !interprets(bytes[end])) ++end;
    video_.TeletypeWithAttribute(bytes + start, end - start, CellAttribute());
    start = end;
  }
}

// The bytes leave emulated memory in blocks, so that they reach the screen in runs.
void Console::ConsoleWrite(uint16_t segment, uint16_t offset, size_t count) {
  uint8_t block[256];
  for (size_t done = 0; done < count; done += sizeof block) {
    const size_t length = std::min(sizeof block, count - done);
    interpreter_.memory().CopyOut(segment, static_cast<uint16_t>(offset + done), block, length);
    ConsoleWriteBytes(block, length);
  }
}

void Console::ConsolePrintText(const char* text) {
  ConsoleWriteBytes(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

void Console::ConsolePrintCounted(std::string_view text) {
  ConsoleWriteBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Console::ConsolePrintErrorMessage(ErrorCode code) {
  ConsoleNewLine();
  ConsolePrintCounted(ErrorMessageText(code));
}

void Console::ConsoleNewLine() {
  ConsolePutChar('\r');
  ConsolePutChar('\n');
  ConsoleClearToEndOfLine();
}

void Console::ConsoleEndInputLine() {
  video_.WriteCharAndAttribute(kBlank, TextAttribute(), 1);
  const BiosCursor cursor = video_.GetCursor();
  StoreLineEndMark(cursor.row + 1, cursor.column + 1);
  ConsoleNewLine();
}

uint8_t Console::ShadowCharacter(int row, int column) const {
  return interpreter_.memory().Read8(shadow_segment_, ShadowCell(row - 1, column - 1));
}

bool Console::DoubleByteLeadAt(int row, int column) const {
  const uint16_t cell = static_cast<uint16_t>(ShadowCell(row - 1, column - 1) + 1);
  return interpreter_.keyboard().DoubleByteMode() &&
         (interpreter_.memory().Read8(shadow_segment_, cell) & kDoubleByteLead) != 0;
}

void Console::RewriteCell(int row, int column, uint8_t c, bool lead) {
  video_.PutCharacter({static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1)}, c,
                      static_cast<uint8_t>(CellAttribute() | (lead ? kDoubleByteLead : 0)));
}

// The mark goes straight into the shadow: no front-end hears of a character put there. The
// editor reads it back from the shadow in the BIOS data segment, rows ScreenWidth cells long.
void Console::StoreLineEndMark(int row, int column) {
  const uint16_t cell =
      static_cast<uint16_t>(shadow_offset_ + 2 * ((row - 1) * ScreenWidth() + column - 1));
  Memory& memory = interpreter_.memory();
  memory.Store8(memory_map::kBiosDataSegment, cell, kLineEndMark);
  memory.Store8(memory_map::kBiosDataSegment, static_cast<uint16_t>(cell + 1), CellAttribute());
}

ScreenPosition Console::ConsoleGetCursor() const {
  BiosCursor cursor = video_.GetCursor();
  return {cursor.row + 1, cursor.column + 1};
}

void Console::ConsoleSetCursor(int row, int column) { BiosSetCursor(row - 1, column - 1); }

void Console::ConsoleHome() { BiosSetCursor(0, 0); }

void Console::ConsoleClearScreen() {
  video_.ScrollUp(
      0, {0, 0},
      {static_cast<uint8_t>(ScreenHeight() - 1), static_cast<uint8_t>(ScreenWidth() - 1)},
      TextAttribute());
  ConsoleHome();
}

void Console::ConsoleClearToEndOfLine() {
  BiosCursor cursor = video_.GetCursor();
  video_.WriteCharAndAttribute(kBlank, TextAttribute(),
                               static_cast<uint16_t>(kColumns - cursor.column));
}

void Console::ConsoleInsertLine(int row) {
  const auto top = static_cast<uint8_t>(row - 1);
  video_.ScrollDown(1, {top, 0}, {kRows - 1, kColumns - 1}, TextAttribute());
}

void Console::ConsoleDeleteLine(int row) {
  const auto top = static_cast<uint8_t>(row - 1);
  video_.ScrollUp(1, {top, 0}, {kRows - 1, kColumns - 1}, TextAttribute());
}

void Console::ConsoleShowCursor() {
  interpreter_.work_area().SetByte(work_area::kCursorVisible, 1);
  video_.SetCursorShape(VideoBios::kCursorShown);
}

void Console::ConsoleHideCursor() {
  interpreter_.work_area().SetByte(work_area::kCursorVisible, 0);
  video_.SetCursorShape(VideoBios::kCursorHidden);
  interpreter_.keyboard().KeyAvailable();
}

void Console::ConsoleSetColors(uint8_t foreground, uint8_t background) {
  // The background rotated left by three bits within a byte, i.e. background * 8 for 0..7.
  const uint8_t rotated = static_cast<uint8_t>((background << 3) | (background >> 5));
  WorkArea& work = interpreter_.work_area();
  work.SetByte(work_area::kGraphicsColorByte, static_cast<uint8_t>(0x40 | foreground | rotated));
  work.SetByte(work_area::kTextAttribute, static_cast<uint8_t>(foreground | (rotated << 1)));
}

void Console::ConsoleBell() { ConsolePutChar(kBell); }

}  // namespace basic
