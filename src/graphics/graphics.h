// The graphics state and its pixel engine: the window and view rectangles, the scale rule that
// maps logical points onto the view, and the pixel, span and rectangle writes into the three
// planes that every graphics statement draws with.
#pragma once

#include <cstdint>

#include "platform/graphics_planes.h"
#include "platform/memory.h"
#include "platform/video_bios.h"

namespace basic {

class Interpreter;
class Memory;

// Inclusive corners, first <= last on each axis.
struct GraphicsRect {
  uint16_t x1 = 0, y1 = 0, x2 = 639, y2 = 199;
};

// A point after the scale rule (logical units scaled to the view's size, not yet moved into it).
struct ScaledPoint {
  uint16_t x = 0, y = 0;
};

class Graphics {
 public:
  static constexpr uint16_t kScreenWidth = 640;
  static constexpr uint16_t kScreenHeight = 200;

  explicit Graphics(Interpreter& interpreter);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Start-up: where the video BIOS keeps plane 1 and displayStart, and the font segment.
  void Setup(const VideoPlaneInfo& planes, uint16_t font_segment);
  // Window, view and scaled window back to the whole screen (start-up, RUN, NEW).
  void ResetWindow();
  // LastPoint back to (0, 0) (whenever the variables are cleared).
  void ResetLastPoint();
  ScaledPoint LastPoint() const;
  void SetLastPoint(uint16_t x, uint16_t y);

  const GraphicsRect& window() const { return window_; }
  const GraphicsRect& view() const { return view_; }
  const GraphicsRect& scaled_window() const { return scaled_; }
  uint16_t font_segment() const { return font_segment_; }
  uint8_t Foreground() const;
  uint8_t Background() const;

  // The scale rule for each axis; error 5 when the quotient does not fit a word.
  uint16_t ScaleX(uint16_t logical) const;
  uint16_t ScaleY(uint16_t logical) const;
  ScaledPoint ScalePoint(uint16_t x, uint16_t y) const { return {ScaleX(x), ScaleY(y)}; }
  // A scaled point moved into the view (16-bit arithmetic: left of the view wraps high).
  uint16_t ScreenX(uint16_t scaled) const {
    return static_cast<uint16_t>(scaled - scaled_.x1 + view_.x1);
  }
  uint16_t ScreenY(uint16_t scaled) const {
    return static_cast<uint16_t>(scaled - scaled_.y1 + view_.y1);
  }
  bool InView(uint16_t x, uint16_t y) const {
    return x >= view_.x1 && x <= view_.x2 && y >= view_.y1 && y <= view_.y2;
  }
  // Logical coordinate of a screen coordinate (the inverse of the scale rule); error 5 on
  // overflow or a result above 32767.
  uint16_t LogicalX(uint16_t screen) const;
  uint16_t LogicalY(uint16_t screen) const;

  // PlotPixel: a scaled point moved into the view, clipped to it, written.
  void PlotPixel(ScaledPoint point, uint8_t colour) {
    const uint16_t x = ScreenX(point.x), y = ScreenY(point.y);
    if (InView(x, y)) WritePixel(x, y, colour);
  }
  // Screen points, no clipping (callers keep them on the screen).
  // Inline: every drawing statement goes through them pixel by pixel.
  uint8_t ReadPixel(uint16_t x, uint16_t y) const {
    const uint16_t offset = PixelByteOffset(x, y);
    const int shift = 7 - (x & 7);
    uint8_t colour = 0;
    for (int n = 0; n < 3; ++n)
      colour |= static_cast<uint8_t>((PlaneByte(n, offset) >> shift & 1) << n);
    return colour;
  }
  void WritePixel(uint16_t x, uint16_t y, uint8_t colour) {
    ModifyByte(PixelByteOffset(x, y), GraphicsPlanes::PixelMask(x), colour);
  }
  void FillSpan(uint16_t x1, uint16_t x2, uint16_t y, uint8_t colour);
  void VerticalSpan(uint16_t x, uint16_t y1, uint16_t y2, uint8_t colour);
  // The plane byte that holds screen pixel (x, y), and plane bytes by that offset (for the
  // graphics cursor, which puts back exactly what it covered).
  uint16_t PixelByteOffset(uint16_t x, uint16_t y) const {
    return GraphicsPlanes::PixelOffset(x, y, DisplayStart());
  }
  uint8_t PlaneByte(int plane, uint16_t offset) const {
    return memory_.Read8(plane_segment_[plane], offset);
  }
  void SetPlaneByte(int plane, uint16_t offset, uint8_t value) {
    memory_.Store8(plane_segment_[plane], offset, value);
  }
  // Every row of the screen rectangle filled with `colour`.
  void FillRect(const GraphicsRect& rect, uint8_t colour);
  // The one-pixel frame just outside the view, each side where it fits on the screen.
  void FrameView(uint8_t colour);

  // WINDOW and VIEW: the rectangle (corners in order) takes effect with the scaled window
  // recomputed; a corner that does not scale puts the old rectangle back and raises error 5.
  void SetWindow(const GraphicsRect& window);
  void SetView(const GraphicsRect& view);

 private:
  uint16_t DisplayStart() const {
    return memory_.Read16(display_start_segment_, display_start_offset_);
  }
  // Sets the bits of `mask` in the byte at `offset` of each plane to that plane's colour bit.
  void ModifyByte(uint16_t offset, uint8_t mask, uint8_t colour) {
    for (int n = 0; n < 3; ++n) {
      const uint8_t old = PlaneByte(n, offset);
      SetPlaneByte(n, offset, (colour >> n & 1) ? old | mask : old & ~mask);
    }
  }
  void Rescale(const GraphicsRect& old_window, const GraphicsRect& old_view);

  Interpreter& interpreter_;
  Memory& memory_;
  uint16_t plane_segment_[3];
  uint16_t display_start_segment_;
  uint16_t display_start_offset_;
  uint16_t font_segment_;
  GraphicsRect window_, view_, scaled_;
};

}  // namespace basic
