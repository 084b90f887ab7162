// Video BIOS stand-in: the 80 x 25 text screen whose cells ARE the text-screen shadow in the
// BIOS data segment, with teletype output, cursor, scrolling and the two platform functions.
// Every character it puts on the screen is also drawn as its 8 x 8 glyph (from the font at
// FD00:0000) into the graphics planes in the cell's colours, so text and graphics are one
// picture. The drawing waits until something reads or writes the planes (FlushText): a screen
// of text then costs the planes nothing while nobody looks at them, and the picture is the same
// as if every glyph had been drawn at once. Scrolling the whole screen up moves displayStart by a
// text row instead of moving plane bytes, so graphics scroll with the text; clearing the whole
// screen sets it back to 0. In double-byte mode bit 7 of a cell's attribute marks the first of
// the two cells of a double-byte character (its JIS row byte; the next cell holds the cell byte):
// the pair shows the character's 8 x 8 glyph doubled in width, its left half in the first cell.
//
//   0040:00F0  word  display-start word (reported by function 70h)
//   0040:00F2  byte  cursor row, 0-based
//   0040:00F3  byte  cursor column, 0-based
//   0040:00F4  word  segment of graphics plane 1 (reported by function 70h)
//   0040:00F6  word  offset of the shadow (reported by function 71h)
//   0040:00F8  word  segment of the shadow (reported by function 71h)
//   0040:0100  4000  the shadow: 25 rows of 80 cells, character byte then attribute byte
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/graphics_planes.h"
#include "platform/host_interfaces.h"
#include "platform/memory.h"
#include "platform/memory_map.h"

namespace basic {

// A cursor position as the BIOS counts it: row 0..24, column 0..79.
struct BiosCursor {
  uint8_t row = 0;
  uint8_t column = 0;
};

// Function 70h: the words in `segment` that describe the graphics planes.
struct VideoPlaneInfo {
  uint16_t segment;
  uint16_t plane1_segment_offset;  // word: segment of graphics plane 1
  uint16_t display_start_offset;   // word: display start
};

// Function 71h: the words in `segment` that locate the shadow, and the font segment (0: none).
struct VideoShadowInfo {
  uint16_t segment;
  uint16_t shadow_offset_offset;   // word: offset of the shadow
  uint16_t shadow_segment_offset;  // word: segment of the shadow
  uint16_t font_segment;
};

class VideoBios {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr uint16_t kCursorShown = 0x4607;   // cursor-shape word that shows the cursor
  static constexpr uint16_t kCursorHidden = 0x2607;  // ... and the one that hides it
  // The attribute bit of a double-byte character's first cell (the cells' colours never use it).
  static constexpr uint8_t kDoubleByteLead = 0x80;

  explicit VideoBios(Memory& memory);
  VideoBios(const VideoBios&) = delete;
  VideoBios& operator=(const VideoBios&) = delete;

  // The front-end told about rows and the cursor; nullptr restores the do-nothing default.
  void set_host(ScreenHost* host) { host_ = host != nullptr ? host : &default_host_; }
  // Told before every mode set; nullptr for none.
  void set_mode_host(ModeSetHost* host) { mode_host_ = host; }

  // 00h: text mode (2 or 3): every cell blank with attribute 07h, cursor home.
  void SetMode(uint8_t mode);
  // 01h: a shape with bit 13 set hides the cursor, any other shows it.
  void SetCursorShape(uint16_t shape);
  // 02h / 03h: cursor position, 0-based; a position off the screen is clamped onto it.
  void SetCursor(BiosCursor cursor);
  // Inline: the console asks for it on every character.
  BiosCursor GetCursor() const {
    // The cursor bytes are ordinary memory a program can POKE; keep what we act on on-screen.
    const uint8_t row = bios_data_[memory_map::kCursorRowOffset];
    const uint8_t column = bios_data_[memory_map::kCursorColumnOffset];
    return {static_cast<uint8_t>(std::min<int>(row, kRows - 1)),
            static_cast<uint8_t>(std::min<int>(column, kColumns - 1))};
  }
  // 06h / 07h: move the window (rows top..bottom, columns left..right, inclusive, 0-based) up
  // or down by `lines`, blanking the vacated rows with `attribute`; 0 lines (or more than the
  // window holds) blanks the whole window.
  void ScrollUp(uint8_t lines, BiosCursor top_left, BiosCursor bottom_right, uint8_t attribute);
  void ScrollDown(uint8_t lines, BiosCursor top_left, BiosCursor bottom_right, uint8_t attribute);
  // 09h: `count` cells from the cursor on get `character` and `attribute` (not past the last
  // cell of the screen); the cursor does not move. The host hears of the whole rows it covers
  // as of rows about to be cleared.
  void WriteCharAndAttribute(uint8_t character, uint8_t attribute, uint16_t count);
  // A character and attribute put into the cell at `at` as a screen editor rewrites a line: the
  // host hears of a character put into that row, as from the teletype; the cursor stays.
  void PutCharacter(BiosCursor at, uint8_t character, uint8_t attribute);
  // 0Eh: carriage return, line feed and bell act; any other byte is put at the cursor with the
  // attribute its cell already has and the cursor advances, wrapping after column 80 and
  // scrolling the whole screen up after row 25.
  void Teletype(uint8_t character);
  // Teletype for a caller that has just read the cursor with GetCursor (it saves a read).
  void TeletypeAt(uint8_t character, BiosCursor cursor);
  // Teletype of `count` bytes, each after storing `attribute` into the cell under the cursor.
  // A run of shown characters on one row is told to the host as one TeletypeChar of that row.
  void TeletypeWithAttribute(const uint8_t* characters, size_t count, uint8_t attribute);
  // Draws the glyphs of every cell put on the screen since the last time into the planes.
  // Whoever reads or writes the planes calls it first: the graphics statements and functions,
  // PEEK and POKE, a memory image loaded or saved, a front-end that shows the picture.
  void FlushText() {
    planes_blank_ = false;
    if (pending_any_) [[unlikely]]
      DrawPending();
  }
  // Whether the lead bit marks double-byte characters (the console's double-byte mode, told as
  // it puts each cell); off, every cell shows its own code.
  void set_double_byte_cells(bool on) { double_byte_cells_ = on; }
  // The attribute a carriage return, line feed or bell stamps on the cell under the cursor,
  // which it does not write: a double-byte character there keeps its lead mark.
  uint8_t ControlAttribute(uint8_t old, uint8_t attribute) const {
    return double_byte_cells_ ? static_cast<uint8_t>(attribute | (old & kDoubleByteLead))
                              : attribute;
  }
  // 70h and 71h, the two functions of this machine that the PC BIOS lacks.
  VideoPlaneInfo PlaneInfo() const;
  VideoShadowInfo ShadowInfo() const;

  // For front-ends presenting the screen (0-based cells).
  uint8_t CharAt(int row, int column) const;
  uint8_t AttributeAt(int row, int column) const;
  bool cursor_visible() const { return cursor_visible_; }
  uint16_t cursor_shape() const { return cursor_shape_; }

 private:
  uint16_t CellOffset(int row, int column) const;
  void MoveCursorTo(int row, int column);
  void TeletypeControl(uint8_t character);
  void LineFeed();
  void ScrollWindow(int lines, BiosCursor top_left, BiosCursor bottom_right, uint8_t attribute,
                    bool up);
  // The planes' side of a scroll: text rows moved, vacated rows filled with the background.
  void ScrollPlanes(int top, int bottom, int left, int right, int lines, uint8_t attribute,
                    bool up);
  uint16_t display_start() const {
    return static_cast<uint16_t>(bios_data_[memory_map::kDisplayStartOffset] |
                                 bios_data_[memory_map::kDisplayStartOffset + 1] << 8);
  }
  void set_display_start(uint16_t value) {
    memory_.Store16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset, value);
  }
  // The top-left plane byte of a text cell.
  uint16_t CellPlaneOffset(int row, int column) const {
    return static_cast<uint16_t>(
        (row * GraphicsPlanes::kTextRowBytes + column * 4 + display_start()) &
        GraphicsPlanes::kOffsetMask);
  }
  // `count` codes drawn from the cell (row, column) on, in the colours of `attribute`.
  void DrawCells(int row, int column, const uint8_t* codes, size_t count, uint8_t attribute) const {
    planes_.DrawGlyphs(CellPlaneOffset(row, column), codes, count, font_, attribute);
  }
  // The `count` cells from (row, column) on wait for their glyphs (FlushText); with double-byte
  // characters, their neighbours too, whose halves a changed cell may join or part.
  void MarkPending(int row, int column, size_t count) {
    PendingCells cells = ((PendingCells{1} << count) - 1) << column;
    if (double_byte_cells_) [[unlikely]]
      cells = (cells | cells << 1 | cells >> 1) & ((PendingCells{1} << kColumns) - 1);
    pending_[row] |= cells;
    pending_any_ = true;
  }
  // Whether the cell is the first of a double-byte pair: its lead bit is set, it is not the
  // second cell of the pair to its left, and a cell of its row follows it.
  bool DoubleByteLead(int row, int column) const;
  // The cell's half of the double-byte character it belongs to; false when it belongs to none.
  bool DoubleByteHalf(int row, int column, uint8_t* glyph) const;
  // FlushText's work: every waiting cell drawn as its shadow cell holds it now.
  void DrawPending();

  Memory& memory_;
  // The cells of each row whose glyphs wait to be drawn, a bit per column.
  using PendingCells = unsigned __int128;
  PendingCells pending_[kRows] = {};
  bool pending_any_ = false;
  // The planes hold nothing but zeros: nothing has used them since they were cleared to black
  // (the image starts that way), so clearing them to black again has nothing to do.
  bool planes_blank_ = true;
  bool double_byte_cells_ = false;
  // Segment 0040h lies wholly inside the image, so cells and cursor bytes are reached directly.
  uint8_t* const bios_data_;
  const GraphicsPlanes planes_;
  const uint8_t* const font_;
  ScreenHost default_host_;
  ScreenHost* host_ = &default_host_;
  ModeSetHost* mode_host_ = nullptr;
  uint16_t cursor_shape_ = kCursorShown;
  bool cursor_visible_ = true;
};

}  // namespace basic
