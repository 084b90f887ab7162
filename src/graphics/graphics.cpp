// The graphics state: the scale rule, the window and view, and pixel, span and rectangle writes
// into the three planes by the pixel address rule.
#include "graphics/graphics.h"

#include <algorithm>

#include "core/interpreter.h"
#include "core/work_area.h"
#include "errors/basic_error.h"
#include "platform/graphics_planes.h"
#include "platform/memory_map.h"

namespace basic {

namespace {

// floor(a * v / w), one more when twice the remainder is at least w; false when w is 0 or the
// quotient does not fit a word.
bool TryScale(uint32_t a, uint32_t v, uint32_t w, uint16_t& result) {
  if (w == 0) return false;
  // Callers pass word-sized factors, and 65535 * 65535 still fits in 32 bits, so the product
  // cannot wrap.
  const uint32_t product = a * v;
  uint32_t quotient = product / w;
  // Rounds halves up: a = 5, v = 200, w = 640 gives 1000, quotient 1 with remainder 360, and 720
  // >= 640 makes it 2.
  if (2 * (product % w) >= w) ++quotient;
  if (quotient > 0xFFFF) return false;
  result = static_cast<uint16_t>(quotient);
  return true;
}

uint16_t ScaleRule(uint32_t a, uint32_t v, uint32_t w) {
  uint16_t result;
  if (!TryScale(a, v, w, result)) Raise(ErrorCode::kIllegalFunctionCall);
  return result;
}

// The cast makes a span of 0..65535 wrap to 0, which TryScale refuses when it arrives as the
// divisor.
uint32_t Extent(uint16_t first, uint16_t last) { return static_cast<uint16_t>(last - first + 1); }

// The inverse runs the same rule with the extents swapped, from the screen position taken back
// to the scaled window's frame; the result must be a non-negative integer.
uint16_t InverseScale(uint16_t screen, uint16_t view_first, uint16_t view_last,
                      uint16_t scaled_first, uint16_t window_first, uint16_t window_last) {
  // Undoes ScreenX or ScreenY in 16-bit arithmetic. With window 100..419 over view 0..639 the
  // scaled window starts at 200, so screen 0 becomes 200, and 200 * 320 / 640 gives logical 100.
  const uint16_t scaled = static_cast<uint16_t>(screen - view_first + scaled_first);
  const uint16_t logical =
      ScaleRule(scaled, Extent(window_first, window_last), Extent(view_first, view_last));
  if (logical & 0x8000) Raise(ErrorCode::kIllegalFunctionCall);
  return logical;
}

}  // namespace

// These addresses serve until Setup replaces them; the three rectangles start as the full screen
// through GraphicsRect's own defaults.
Graphics::Graphics(Interpreter& interpreter)
    : interpreter_(interpreter),
      memory_(interpreter.memory()),
      plane_segment_{memory_map::kPlane0Segment, memory_map::kPlane1Segment,
                     memory_map::kPlane2Segment},
      display_start_segment_(memory_map::kBiosDataSegment),
      display_start_offset_(memory_map::kDisplayStartOffset),
      font_segment_(memory_map::kFontSegment) {}

void Graphics::Setup(const VideoPlaneInfo& planes, uint16_t font_segment) {
  // Planes 0 and 2 keep the segments given by the constructor.
  plane_segment_[1] = memory_.Read16(planes.segment, planes.plane1_segment_offset);
  // Only the address of the display start is kept; DisplayStart reads the word again at each use,
  // so later changes to it are followed.
  display_start_segment_ = planes.segment;
  display_start_offset_ = planes.display_start_offset;
  font_segment_ = font_segment;
  ResetWindow();
}

// All three must change together: with equal window and view the scale is 1:1, so the scaled
// window equals them and Rescale is not needed.
void Graphics::ResetWindow() { window_ = view_ = scaled_ = GraphicsRect{}; }

void Graphics::ResetLastPoint() { SetLastPoint(0, 0); }

// The point lives in the interpreter's work area, not in this object.
ScaledPoint Graphics::LastPoint() const {
  const WorkArea& work = interpreter_.work_area();
  return {work.Word(work_area::kLastPointX), work.Word(work_area::kLastPointY)};
}

void Graphics::SetLastPoint(uint16_t x, uint16_t y) {
  WorkArea& work = interpreter_.work_area();
  work.SetWord(work_area::kLastPointX, x);
  work.SetWord(work_area::kLastPointY, y);
}

uint8_t Graphics::Foreground() const {
  return static_cast<uint8_t>(interpreter_.work_area().Word(work_area::kColorPair) & 0xFF);
}
uint8_t Graphics::Background() const {
  return static_cast<uint8_t>(interpreter_.work_area().Word(work_area::kColorPair) >> 8);
}

// The result still counts from logical 0, not from the window's edge; ScreenX subtracts the scaled
// window's corner afterwards.
uint16_t Graphics::ScaleX(uint16_t logical) const {
  return ScaleRule(logical, Extent(view_.x1, view_.x2), Extent(window_.x1, window_.x2));
}
uint16_t Graphics::ScaleY(uint16_t logical) const {
  return ScaleRule(logical, Extent(view_.y1, view_.y2), Extent(window_.y1, window_.y2));
}

uint16_t Graphics::LogicalX(uint16_t screen) const {
  return InverseScale(screen, view_.x1, view_.x2, scaled_.x1, window_.x1, window_.x2);
}
uint16_t Graphics::LogicalY(uint16_t screen) const {
  return InverseScale(screen, view_.y1, view_.y2, scaled_.y1, window_.y1, window_.y2);
}

// Needs x1 <= x2 with both on the screen, as nothing is clipped here. For 3..12 the first mask is
// 0x1F (pixels 3 to 7) and the last 0xF8 (pixels 8 to 12).
void Graphics::FillSpan(uint16_t x1, uint16_t x2, uint16_t y, uint8_t colour) {
  const uint16_t start = DisplayStart();
  const int first = x1 >> 3, last = x2 >> 3;
  const uint8_t first_mask = static_cast<uint8_t>(0xFF >> (x1 & 7));
  const uint8_t last_mask = static_cast<uint8_t>(~(0xFF >> ((x2 & 7) + 1)));
  const uint16_t row = GraphicsPlanes::PixelOffset(0, y, start);
  auto byte_at = [row](int column) {
    // Neighbouring bytes of a row lie 4 apart, and the mask wraps the offset when the display
    // start pushes the row past the end.
    return static_cast<uint16_t>((row + 4 * column) & GraphicsPlanes::kOffsetMask);
  };
  // Within one byte the masks must be intersected, or pixels outside the span would be coloured:
  // 2..5 gives 0x3F & 0xFC = 0x3C.
  if (first == last) {
    ModifyByte(byte_at(first), first_mask & last_mask, colour);
    return;
  }
  ModifyByte(byte_at(first), first_mask, colour);
  for (int column = first + 1; column < last; ++column) ModifyByte(byte_at(column), 0xFF, colour);
  ModifyByte(byte_at(last), last_mask, colour);
}

void Graphics::VerticalSpan(uint16_t x, uint16_t y1, uint16_t y2, uint8_t colour) {
  // The 32-bit counter lets the loop end even for y2 = 65535.
  for (uint32_t y = y1; y <= y2; ++y) WritePixel(x, static_cast<uint16_t>(y), colour);
}

void Graphics::FillRect(const GraphicsRect& rect, uint8_t colour) {
  for (uint32_t y = rect.y1; y <= rect.y2; ++y) {
    FillSpan(rect.x1, rect.x2, static_cast<uint16_t>(y), colour);
  }
}

void Graphics::FrameView(uint8_t colour) {
  const bool top = view_.y1 > 0, bottom = view_.y2 < kScreenHeight - 1;
  // The side lines run between these rows so that they also fill the corners; where a side does
  // not fit, the view's own edge row bounds them instead.
  const uint16_t top_row = top ? view_.y1 - 1 : view_.y1;
  const uint16_t bottom_row = bottom ? view_.y2 + 1 : view_.y2;
  if (top) FillSpan(view_.x1, view_.x2, top_row, colour);
  if (bottom) FillSpan(view_.x1, view_.x2, bottom_row, colour);
  if (view_.x1 > 0) VerticalSpan(view_.x1 - 1, top_row, bottom_row, colour);
  if (view_.x2 < kScreenWidth - 1) VerticalSpan(view_.x2 + 1, top_row, bottom_row, colour);
}

// Expects the new rectangle to be in place already, and takes both old ones so that either setter
// can be undone.
void Graphics::Rescale(const GraphicsRect& old_window, const GraphicsRect& old_view) {
  const uint32_t vx = Extent(view_.x1, view_.x2), wx = Extent(window_.x1, window_.x2);
  const uint32_t vy = Extent(view_.y1, view_.y2), wy = Extent(window_.y1, window_.y2);
  // Results are gathered locally, so a failure at any corner leaves scaled_ matching the restored
  // rectangles. TryScale is used because the restoring must come before the raise.
  GraphicsRect scaled;
  if (!TryScale(window_.x1, vx, wx, scaled.x1) || !TryScale(window_.y1, vy, wy, scaled.y1) ||
      !TryScale(window_.x2, vx, wx, scaled.x2) || !TryScale(window_.y2, vy, wy, scaled.y2)) {
    window_ = old_window;
    view_ = old_view;
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  scaled_ = scaled;
}

void Graphics::SetWindow(const GraphicsRect& window) {
  const GraphicsRect old = window_;
  window_ = window;
  // The view is unchanged, so passing it as its own old value makes the restore harmless.
  Rescale(old, view_);
}

void Graphics::SetView(const GraphicsRect& view) {
  const GraphicsRect old = view_;
  view_ = view;
  Rescale(window_, old);
}

}  // namespace basic
