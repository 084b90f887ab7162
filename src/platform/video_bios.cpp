// Video BIOS stand-in: teletype, cursor, scrolling and write-repeated over the shadow cells and
// the glyphs in the graphics planes.
#include "platform/video_bios.h"

#include <algorithm>
#include <cstring>

#include "platform/double_byte_font.h"
#include "platform/font_8x8.h"
#include "platform/memory_map.h"

namespace basic {

namespace {
constexpr uint8_t kBlank = 0x20;
// The console's mark after a typed line's last character (a carriage return in the cell).
constexpr uint8_t kLineEndMark = 0x0D;
constexpr uint8_t kModeAttribute = 0x07;
constexpr uint16_t kCursorHideBit = 0x2000;

// The bytes the teletype acts on instead of showing them: bell, line feed, carriage return.
constexpr uint32_t kTeletypeControls = 1u << 0x07 | 1u << '\n' | 1u << '\r';
bool IsTeletypeControl(uint8_t character) {
  return character < 32 && (kTeletypeControls >> character & 1) != 0;
}

// Four pixels doubled in width: bit n of the nibble fills bits 2n and 2n + 1.
constexpr uint8_t DoubledNibble(uint8_t nibble) {
  uint8_t doubled = 0;
  for (int n = 0; n < 4; ++n) {
    if (nibble >> n & 1) doubled |= static_cast<uint8_t>(3 << 2 * n);
  }
  return doubled;
}
}  // namespace

VideoBios::VideoBios(Memory& memory)
    : memory_(memory),
      bios_data_(memory.SegmentBase(memory_map::kBiosDataSegment)),
      planes_(memory),
      font_(memory.Block(Memory::Linear(memory_map::kFontSegment, 0), kFontBytes)) {
  using namespace memory_map;
  memory_.StoreCopyIn(kFontSegment, 0, kFont8x8.data(), kFontBytes);
  memory_.Store16(kBiosDataSegment, kPlane1SegmentWordOffset, kPlane1Segment);
  memory_.Store16(kBiosDataSegment, kShadowOffsetWordOffset, kScreenShadowOffset);
  memory_.Store16(kBiosDataSegment, kShadowSegmentWordOffset, kBiosDataSegment);
  memory_.Store16(kBiosDataSegment, kDisplayStartOffset, 0);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      memory_.Store8(kBiosDataSegment, CellOffset(row, column), kBlank);
      memory_.Store8(kBiosDataSegment, CellOffset(row, column) + 1, kModeAttribute);
    }
  }
  // The planes start as zeros: blank cells of attribute 07h.
}

uint16_t VideoBios::CellOffset(int row, int column) const {
  return static_cast<uint16_t>(memory_map::kScreenShadowOffset + 2 * (row * kColumns + column));
}

uint8_t VideoBios::CharAt(int row, int column) const {
  return memory_.Read8(memory_map::kBiosDataSegment, CellOffset(row, column));
}

uint8_t VideoBios::AttributeAt(int row, int column) const {
  return memory_.Read8(memory_map::kBiosDataSegment, CellOffset(row, column) + 1);
}

// Every cursor move goes through here so that the host hears of row changes.
void VideoBios::MoveCursorTo(int row, int column) {
  int old_row = GetCursor().row;
  if (row != old_row) host_->CursorRowChanging(old_row + 1, row + 1);
  memory_.Store8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset,
                 static_cast<uint8_t>(row));
  memory_.Store8(memory_map::kBiosDataSegment, memory_map::kCursorColumnOffset,
                 static_cast<uint8_t>(column));
}

void VideoBios::SetMode(uint8_t mode) {
  if (mode_host_ != nullptr) mode_host_->ModeSetting(mode);
  // Both text modes this machine knows are 80 x 25.
  ScrollWindow(0, {0, 0}, {kRows - 1, kColumns - 1}, kModeAttribute, true);
  MoveCursorTo(0, 0);
  host_->Changed();
}

void VideoBios::SetCursorShape(uint16_t shape) {
  cursor_shape_ = shape;
  cursor_visible_ = (shape & kCursorHideBit) == 0;
  host_->CursorVisibility(cursor_visible_);
}

void VideoBios::SetCursor(BiosCursor cursor) {
  MoveCursorTo(std::min<int>(cursor.row, kRows - 1), std::min<int>(cursor.column, kColumns - 1));
  host_->Changed();
}

void VideoBios::ScrollUp(uint8_t lines, BiosCursor top_left, BiosCursor bottom_right,
                         uint8_t attribute) {
  ScrollWindow(lines, top_left, bottom_right, attribute, true);
  host_->Changed();
}

void VideoBios::ScrollDown(uint8_t lines, BiosCursor top_left, BiosCursor bottom_right,
                           uint8_t attribute) {
  ScrollWindow(lines, top_left, bottom_right, attribute, false);
  host_->Changed();
}

// Moves the window's rows by `lines` and blanks the rows that come free. The host hears of the
// whole window first: each of its rows is about to be cleared or to lose its text.
void VideoBios::ScrollWindow(int lines, BiosCursor top_left, BiosCursor bottom_right,
                             uint8_t attribute, bool up) {
  int top = top_left.row, bottom = std::min<int>(bottom_right.row, kRows - 1);
  int left = top_left.column, right = std::min<int>(bottom_right.column, kColumns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  host_->RowsChanging(top + 1, bottom + 1);
  const uint16_t segment = memory_map::kBiosDataSegment;
  const size_t row_bytes = static_cast<size_t>(2 * (right - left + 1));
  const int kept = height - lines;
  if (left == 0 && right == kColumns - 1) {
    // Full-width rows lie back to back, so the kept rows move as one block.
    const int target = up ? top : top + lines;
    const int source = up ? top + lines : top;
    memory_.StoreMove(segment, CellOffset(target, 0), CellOffset(source, 0), row_bytes * kept);
  } else {
    for (int i = 0; i < kept; ++i) {
      int target = up ? top + i : bottom - i;
      int source = up ? target + lines : target - lines;
      memory_.StoreMove(segment, CellOffset(target, left), CellOffset(source, left), row_bytes);
    }
  }
  ScrollPlanes(top, bottom, left, right, lines, attribute, up);
  // A blank cell as a 16-bit word in memory order, stored a whole cell at a time.
  const uint8_t blank_cell[2] = {kBlank, attribute};
  uint16_t blank_word;
  std::memcpy(&blank_word, blank_cell, sizeof blank_word);
  for (int i = 0; i < lines; ++i) {
    uint8_t* cell = bios_data_ + CellOffset(up ? bottom - i : top + i, left);
    for (size_t byte = 0; byte < row_bytes; byte += 2) {
      std::memcpy(cell + byte, &blank_word, sizeof blank_word);
    }
  }
}

// The kept rows move with the shadow's (a whole-screen scroll up moves displayStart instead)
// and the vacated rows take the background of `attribute`, as blank glyphs would.
void VideoBios::ScrollPlanes(int top, int bottom, int left, int right, int lines, uint8_t attribute,
                             bool up) {
  const uint8_t background = attribute >> 4 & 7;
  const bool full_width = left == 0 && right == kColumns - 1;
  const int height = bottom - top + 1;
  const bool whole_screen = full_width && top == 0 && bottom == kRows - 1;
  // Plane bytes are about to move or be filled under waiting cells: draw them first (a scroll of
  // the whole screen up or its clear keeps its waiting cells in step instead).
  if (!(whole_screen && (up || lines == height))) FlushText();
  if (full_width && top == 0 && bottom == kRows - 1 && (up || lines == height)) {
    if (lines == height) {
      for (PendingCells& row : pending_) row = 0;
      pending_any_ = false;
      set_display_start(0);
      if (!(planes_blank_ && background == 0)) {
        planes_.FillRun(0, GraphicsPlanes::kPlaneBytes, background);
        planes_blank_ = background == 0;
      }
      return;
    }
    set_display_start(
        static_cast<uint16_t>(display_start() + lines * GraphicsPlanes::kTextRowBytes));
    // The waiting cells move with their rows; the vacated rows wait as blank cells, whose
    // glyphs fill them with the background when drawn.
    for (int row = 0; row + lines < kRows; ++row) pending_[row] = pending_[row + lines];
    for (int row = kRows - lines; row < kRows; ++row) MarkPending(row, 0, kColumns);
    return;
  } else {
    const uint16_t run = static_cast<uint16_t>(4 * (right - left + 1));
    for (int i = 0; i < height - lines; ++i) {
      const int target = up ? top + i : bottom - i;
      const int source = up ? target + lines : target - lines;
      for (uint16_t half : {uint16_t{0}, GraphicsPlanes::kBandBytes}) {
        planes_.MoveRun(static_cast<uint16_t>(CellPlaneOffset(target, left) + half) &
                            GraphicsPlanes::kOffsetMask,
                        static_cast<uint16_t>(CellPlaneOffset(source, left) + half) &
                            GraphicsPlanes::kOffsetMask,
                        run);
      }
    }
  }
  for (int i = 0; i < lines; ++i) {
    const int row = up ? bottom - i : top + i;
    if (full_width) {
      planes_.FillRun(CellPlaneOffset(row, 0), GraphicsPlanes::kTextRowBytes, background);
      continue;
    }
    const uint16_t run = static_cast<uint16_t>(4 * (right - left + 1));
    for (uint16_t half : {uint16_t{0}, GraphicsPlanes::kBandBytes}) {
      planes_.FillRun(
          static_cast<uint16_t>(CellPlaneOffset(row, left) + half) & GraphicsPlanes::kOffsetMask,
          run, background);
    }
  }
}

void VideoBios::WriteCharAndAttribute(uint8_t character, uint8_t attribute, uint16_t count) {
  BiosCursor cursor = GetCursor();
  int cell = cursor.row * kColumns + cursor.column;
  int end = std::min(cell + int{count}, kRows * kColumns);
  // Whole rows written over (a row cleared from its first column) are about to lose their text.
  const int whole_rows = cursor.column == 0 ? (end - cell) / kColumns : 0;
  if (whole_rows > 0) host_->RowsChanging(cursor.row + 1, cursor.row + whole_rows);
  for (int i = cell; i < end; ++i) {
    uint16_t offset = CellOffset(i / kColumns, i % kColumns);
    memory_.Store8(memory_map::kBiosDataSegment, offset, character);
    memory_.Store8(memory_map::kBiosDataSegment, offset + 1, attribute);
  }
  while (cell < end) {
    const int row = cell / kColumns, column = cell % kColumns;
    const int run = std::min(end - cell, kColumns - column);
    MarkPending(row, column, static_cast<size_t>(run));
    cell += run;
  }
  host_->Changed();
}

void VideoBios::PutCharacter(BiosCursor at, uint8_t character, uint8_t attribute) {
  uint8_t* cell = bios_data_ + CellOffset(at.row, at.column);
  cell[0] = character;
  cell[1] = attribute;
  MarkPending(at.row, at.column, 1);
  host_->TeletypeChar(at.row + 1);
  host_->Changed();
}

// Line feed: the host hears that the cursor leaves its row before anything moves; on the
// bottom row the whole screen scrolls up, the new row taking the attribute under the cursor.
void VideoBios::LineFeed() {
  BiosCursor cursor = GetCursor();
  host_->LineFeed(cursor.row + 1);
  if (cursor.row < kRows - 1) {
    memory_.Store8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset,
                   static_cast<uint8_t>(cursor.row + 1));
    return;
  }
  uint8_t attribute = AttributeAt(cursor.row, cursor.column);
  ScrollWindow(1, {0, 0}, {kRows - 1, kColumns - 1}, attribute, true);
}

void VideoBios::Teletype(uint8_t character) { TeletypeAt(character, GetCursor()); }

// Carriage return, line feed or bell: what the teletype does instead of showing the byte.
void VideoBios::TeletypeControl(uint8_t character) {
  switch (character) {
    case '\r':
      bios_data_[memory_map::kCursorColumnOffset] = 0;
      break;
    case '\n':
      LineFeed();
      break;
    default:
      host_->Bell();
      break;
  }
}

void VideoBios::TeletypeAt(uint8_t character, BiosCursor cursor) {
  if (IsTeletypeControl(character)) {
    TeletypeControl(character);
    // The bell leaves the screen as it was.
    if (character != 0x07) host_->Changed();
    return;
  }
  memory_.Store8(memory_map::kBiosDataSegment, CellOffset(cursor.row, cursor.column), character);
  MarkPending(cursor.row, cursor.column, 1);
  host_->TeletypeChar(cursor.row + 1);
  if (cursor.column + 1 < kColumns) {
    memory_.Store8(memory_map::kBiosDataSegment, memory_map::kCursorColumnOffset,
                   static_cast<uint8_t>(cursor.column + 1));
  } else {
    memory_.Store8(memory_map::kBiosDataSegment, memory_map::kCursorColumnOffset, 0);
    LineFeed();
  }
  host_->Changed();
}

// Shown characters go into the row in one sweep up to its end or the next control byte; the
// cells, the cursor and the host hear the same as from one Teletype per character.
void VideoBios::TeletypeWithAttribute(const uint8_t* characters, size_t count, uint8_t attribute) {
  size_t i = 0;
  while (i < count) {
    const BiosCursor cursor = GetCursor();
    uint8_t* cell = bios_data_ + CellOffset(cursor.row, cursor.column);
    if (IsTeletypeControl(characters[i])) {
      cell[1] = ControlAttribute(cell[1], attribute);
      TeletypeControl(characters[i++]);
      continue;
    }
    const size_t room = static_cast<size_t>(kColumns - cursor.column);
    const size_t limit = std::min(room, count - i);
    const uint8_t* run = characters + i;
    size_t written = 0;
    do {
      cell[2 * written] = run[written];
      cell[2 * written + 1] = attribute;
      ++written;
    } while (written < limit && !IsTeletypeControl(run[written]));
    MarkPending(cursor.row, cursor.column, written);
    i += written;
    host_->TeletypeChar(cursor.row + 1);
    if (written < room) {
      bios_data_[memory_map::kCursorColumnOffset] = static_cast<uint8_t>(cursor.column + written);
    } else {
      bios_data_[memory_map::kCursorColumnOffset] = 0;
      LineFeed();
    }
  }
  host_->Changed();
}

void VideoBios::DrawPending() {
  pending_any_ = false;
  planes_blank_ = false;
  for (int row = 0; row < kRows; ++row) {
    PendingCells cells = pending_[row];
    pending_[row] = 0;
    for (int column = 0; cells != 0; ++column, cells >>= 1) {
      if ((cells & 1) == 0) continue;
      const uint8_t* cell = bios_data_ + CellOffset(row, column);
      // The end mark of a typed line (0Dh, stored over the blank the console put there) is no
      // character of the screen: its cell shows the blank.
      const uint8_t code = cell[0] == kLineEndMark ? kBlank : cell[0];
      uint8_t half[8];
      if (double_byte_cells_ && DoubleByteHalf(row, column, half)) [[unlikely]] {
        // The half as the one glyph of a font of its own.
        constexpr uint8_t kOnlyCode = 0;
        planes_.DrawGlyphs(CellPlaneOffset(row, column), &kOnlyCode, 1, half, cell[1]);
        continue;
      }
      DrawCells(row, column, &code, 1, cell[1]);
    }
  }
}

bool VideoBios::DoubleByteLead(int row, int column) const {
  if (column >= kColumns - 1) return false;
  // In a run of cells with the lead bit the first, third, ... begin pairs.
  int run = 0;
  while (column - run >= 0 && (bios_data_[CellOffset(row, column - run) + 1] & kDoubleByteLead))
    ++run;
  return run % 2 == 1;
}

bool VideoBios::DoubleByteHalf(int row, int column, uint8_t* glyph) const {
  const bool lead = DoubleByteLead(row, column);
  if (!lead && (column == 0 || !DoubleByteLead(row, column - 1))) return false;
  const int first = lead ? column : column - 1;
  const uint64_t character = DoubleByteGlyph(bios_data_[CellOffset(row, first)],
                                             bios_data_[CellOffset(row, first + 1)]);
  for (int y = 0; y < 8; ++y) {
    const auto pixels = static_cast<uint8_t>(character >> (56 - 8 * y));
    glyph[y] = DoubledNibble(lead ? pixels >> 4 : pixels & 0x0F);
  }
  return true;
}

VideoPlaneInfo VideoBios::PlaneInfo() const {
  return {memory_map::kBiosDataSegment, memory_map::kPlane1SegmentWordOffset,
          memory_map::kDisplayStartOffset};
}

VideoShadowInfo VideoBios::ShadowInfo() const {
  return {memory_map::kBiosDataSegment, memory_map::kShadowOffsetWordOffset,
          memory_map::kShadowSegmentWordOffset, memory_map::kFontSegment};
}

}  // namespace basic
