// The terminal front-end's screen: the 80 x 25 text screen drawn full-screen with ncurses from
// the video BIOS cells, in the eight colours of the attributes; on a terminal of 24 rows, the
// 24 of them that hold the cursor's row, with a mark where the hidden row is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host_interfaces.h"
#include "platform/video_bios.h"

namespace basic {

class TerminalScreen : public ScreenHost {
 public:
  // Draws the cells of `video`; needs the terminal already in curses mode (TerminalSession).
  explicit TerminalScreen(const VideoBios& video);

  void Bell() override;
  void CursorVisibility(bool visible) override;
  void Changed() override { changed_ = true; }

  // Brings the terminal up to date with the screen if anything changed since the last redraw
  // (or `force`). A terminal smaller than 80 x 24 gets a message instead of the screen.
  void Redraw(bool force = false);
  // The terminal was resized: draws everything again.
  void Resized();
  // Shows the picture of the planes as half-cell blocks (PictureBlocks) in place of the text,
  // until the next Redraw.
  void ShowPicture(const std::vector<uint8_t>& colours);

 private:
  void DrawCells();
  // `top_row` (0 or 1) is the screen row shown on the terminal's top row.
  void DrawHiddenRowMark(int top_row);
  void DrawTooSmall();

  const VideoBios& video_;
  bool changed_ = true;
  bool cursor_visible_ = true;
  bool colors_ = false;
};

}  // namespace basic
