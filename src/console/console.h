// Console output driver: the only road to the screen. Text goes through the video BIOS
// teletype with the current TextAttribute; backspace, tab, cursor-right (0Ch) and the bell are
// interpreted here; typed lines end with the LineEndMark in the shadow. Positions are 1-based.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/basic_error.h"
#include "platform/video_bios.h"

namespace basic {

class Interpreter;

// A screen position: row 1..25, column 1..80.
struct ScreenPosition {
  int row = 1;
  int column = 1;
};

class Console {
 public:
  // Character byte of the cell after a line ended with Enter; shown as a blank.
  static constexpr uint8_t kLineEndMark = 0x0D;
  static constexpr uint8_t kInitialAttribute = 0x02;
  // In double-byte mode the two bytes of a double-byte character take two cells; the first
  // cell's attribute carries this bit (which the cells' colours then never use), so that the
  // screen editor keeps the two together.
  static constexpr uint8_t kDoubleByteLead = VideoBios::kDoubleByteLead;

  // Writes the console's initial WorkArea settings (screen 80 x 25, attribute 2, colours 2 on 0,
  // graphics colour byte 1, cursor shown, the BIOS data segment word).
  explicit Console(Interpreter& interpreter);

  // --- console.cpp ---

  // Start-up: asks the video BIOS where the shadow is (and keeps the plane and font answers for
  // the graphics state), sets text mode 3, colours 2 on 0, and clears the screen.
  void ConsoleInit();
  // Writes or interprets one character at the cursor. In double-byte mode a 06h prefix and the
  // two bytes after it show as one character two columns wide.
  void ConsolePutChar(uint8_t c);
  // ConsolePutChar for `count` bytes of emulated memory at segment:offset.
  void ConsoleWrite(uint16_t segment, uint16_t offset, size_t count);
  // ConsolePutChar for each of `count` host bytes; the other writers come through here.
  void ConsoleWriteBytes(const uint8_t* bytes, size_t count);
  // ConsolePutChar for each byte up to the terminating zero.
  void ConsolePrintText(const char* text);
  // ConsolePutChar for every byte of `text`, zero bytes included.
  void ConsolePrintCounted(std::string_view text);
  // Carriage return, line feed, then the new row blanked with TextAttribute.
  void ConsoleNewLine();
  // A new line, then the message of `code` ("Unprintable error" for codes without text).
  void ConsolePrintErrorMessage(ErrorCode code);
  // Marks the end of a typed line at the cursor (blank, LineEndMark), then ConsoleNewLine.
  void ConsoleEndInputLine();
  ScreenPosition ConsoleGetCursor() const;
  // No range check: callers check.
  void ConsoleSetCursor(int row, int column);
  void ConsoleHome();
  // Every cell blank with TextAttribute, cursor home (CLS).
  void ConsoleClearScreen();
  // Blanks from the cursor to column 80 with TextAttribute; the cursor stays.
  void ConsoleClearToEndOfLine();
  // Rows from `row` down move one row down (row 25 is lost) and `row` is blanked. The cursor
  // stays where it is: the screen editor moves rows below a line it edits, and a cursor that
  // visited the row would hand the front-end a row change that never happened.
  void ConsoleInsertLine(int row);
  // Rows below `row` move up over it and row 25 is blanked; the cursor stays where it is.
  void ConsoleDeleteLine(int row);
  void ConsoleShowCursor();
  // Hides the cursor, then tests the keyboard once (its side effects on the pending key stay).
  void ConsoleHideCursor();
  // TextAttribute = fg | bg * 16, GraphicsColorByte = 40h | fg | bg * 8 (both 0..7).
  void ConsoleSetColors(uint8_t foreground, uint8_t background);
  void ConsoleBell();

  // The screen editor's cell access (1-based positions; the cursor does not move).
  uint8_t ShadowCharacter(int row, int column) const;
  // In double-byte mode, whether the cell holds the first byte of a double-byte character.
  bool DoubleByteLeadAt(int row, int column) const;
  // The cell gets `c` with TextAttribute (and the lead flag); the front-end hears of it as of
  // teletype output.
  void RewriteCell(int row, int column, uint8_t c, bool lead);
  // The cell holds the LineEndMark (shown as a blank) with TextAttribute; no front-end hears of
  // it until the screen next changes.
  void StoreLineEndMark(int row, int column);

  // POS: the cursor column; CSRLIN: the cursor row, read from the BIOS now.
  int Pos() const { return ConsoleGetCursor().column; }
  int Csrlin() const { return ConsoleGetCursor().row; }

  // What video functions 70h and 71h answered at start-up, kept for the graphics state.
  const VideoPlaneInfo& plane_info() const { return plane_info_; }
  uint16_t font_segment() const { return font_segment_; }

  uint8_t TextAttribute() const;
  uint8_t ScreenWidth() const;
  uint8_t ScreenHeight() const;
  bool CursorVisible() const;

 private:
  uint16_t ShadowCell(int row0, int column0) const;
  uint8_t CellAttribute() const;
  void PutCell(uint8_t c, uint8_t lead);
  void BiosSetCursor(int row0, int column0);

  Interpreter& interpreter_;
  VideoBios& video_;
  uint16_t shadow_segment_;
  uint16_t shadow_offset_;
  VideoPlaneInfo plane_info_{};
  uint16_t font_segment_ = 0;
  // In double-byte mode the 06h prefix takes no cell; its two bytes follow as two cells.
  uint8_t double_byte_bytes_ = 0;
};

}  // namespace basic
