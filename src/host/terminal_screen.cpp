// The terminal front-end's screen: cells, colours and the cursor drawn with ncurses.
#include "host/terminal_screen.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "host/picture_blocks.h"
#include "host/terminal_keys.h"

namespace basic {
namespace {

// Colour numbers 0..7 of the attributes (bit 0 blue, bit 1 green, bit 2 red) as curses colours.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses colour pair of a foreground and background 0..7; pair 0 is the terminal's own.
short PairOf(int foreground, int background) {
  // Foreground and background 0..7 fill pairs 1 to 64: foreground 4 on background 1 is 1 + 4 + 8 =
  // 13.
  return static_cast<short>(1 + foreground + 8 * background);
}

// The smallest terminal the screen is shown on: one row short of it is hidden at a time.
constexpr int kMinimumRows = VideoBios::kRows - 1;

}  // namespace

TerminalScreen::TerminalScreen(const VideoBios& video) : video_(video) {
  // Without colour support no pairs are set up, and DrawCells then stays with pair 0.
  colors_ = has_colors();
  if (colors_) {
    start_color();
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        init_pair(PairOf(foreground, background), kCursesColor[foreground],
                  kCursesColor[background]);
      }
    }
  }
  cursor_visible_ = video.cursor_visible();
}

void TerminalScreen::Bell() { beep(); }

void TerminalScreen::CursorVisibility(bool visible) {
  cursor_visible_ = visible;
  changed_ = true;
}

void TerminalScreen::Resized() {
  // Makes the next refresh repaint the whole terminal instead of only the cells curses thinks have
  // changed. The redraw after it is forced because a resize does not set changed_.
  clear();
  Redraw(true);
}

void TerminalScreen::Redraw(bool force) {
  if (!changed_ && !force) return;
  changed_ = false;
  if (LINES < kMinimumRows || COLS < VideoBios::kColumns) {
    DrawTooSmall();
  } else {
    DrawCells();
  }
  refresh();
}

void TerminalScreen::DrawCells() {
  BiosCursor cursor = video_.GetCursor();
  const int shown_rows = LINES >= VideoBios::kRows ? VideoBios::kRows : kMinimumRows;
  // A terminal one row short shows rows 1..24, or rows 2..25 while the cursor is on row 25.
  const int top_row = shown_rows < VideoBios::kRows && cursor.row == VideoBios::kRows - 1 ? 1 : 0;
  for (int line = 0; line < shown_rows; ++line) {
    const int row = top_row + line;
    for (int column = 0; column < VideoBios::kColumns; ++column) {
      uint8_t attribute = video_.AttributeAt(row, column);
      wchar_t text[2] = {static_cast<wchar_t>(ScreenByteToUnicode(video_.CharAt(row, column))), 0};
      attr_t attributes = (attribute & 0x08) != 0 ? A_BOLD : A_NORMAL;
      short pair = colors_ ? PairOf(attribute & 7, (attribute >> 4) & 7) : 0;
      cchar_t cell;
      setcchar(&cell, text, attributes, pair, nullptr);
      mvadd_wch(line, column, &cell);
    }
  }
  if (shown_rows < VideoBios::kRows) DrawHiddenRowMark(top_row);
  move(cursor.row - top_row, cursor.column);
  curs_set(cursor_visible_ ? 1 : 0);
}

void TerminalScreen::ShowPicture(const std::vector<uint8_t>& colours) {
  const std::vector<BlockCell> cells = PictureBlocks(colours);
  const int rows = std::min(LINES, VideoBios::kRows);
  const int columns = std::min(COLS, VideoBios::kColumns);
  erase();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const BlockCell& cell = cells[row * VideoBios::kColumns + column];
      // The upper half block in the top colour on the bottom colour.
      const wchar_t block[2] = {L'\u2580', 0};
      cchar_t shown;
      setcchar(&shown, block, A_NORMAL, colors_ ? PairOf(cell.top, cell.bottom) : 0, nullptr);
      mvadd_wch(row, column, &shown);
    }
  }
  curs_set(0);
  refresh();
  changed_ = true;  // the next Redraw brings the text back
}

// An arrow in reverse video at the edge the hidden row lies beyond: beside the screen when the
// terminal is wider than it, else over the screen's last column.
void TerminalScreen::DrawHiddenRowMark(int top_row) {
  const bool beside = COLS > VideoBios::kColumns;
  const int column = beside ? VideoBios::kColumns : VideoBios::kColumns - 1;
  // Beside the screen no cell redraws the other edge's place: it is blanked first.
  if (beside) {
    mvaddch(0, column, ' ');
    mvaddch(kMinimumRows - 1, column, ' ');
  }
  if (top_row == 1) {
    mvaddch(0, column, ACS_UARROW | A_REVERSE);
  } else {
    mvaddch(kMinimumRows - 1, column, ACS_DARROW | A_REVERSE);
  }
}

void TerminalScreen::DrawTooSmall() {
  erase();
  std::string message = "The BASIC screen needs a terminal of at least 80 x 24; this one is " +
                        std::to_string(COLS) + " x " + std::to_string(LINES) +
                        ". Please enlarge it.";
  // Word-wrapped into the columns there are.
  int row = 0;
  std::string line;
  auto flush = [&] {
    if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
    line.clear();
  };
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    std::string word = message.substr(start, end - start);
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) flush();
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  flush();
  curs_set(0);
}

}  // namespace basic
