// LINE [(x1, y1)] - (x2, y2) [, [colour] [, B | , BF]]: a line, a box of four lines or a box
// filled inside the view; the end point becomes the last point.
#include <algorithm>
#include <cstdint>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"
#include "graphics/line_drawing.h"

namespace basic {

namespace {

enum class LineShape { kLine, kBox, kFilledBox };

// Each side is clipped on its own by DrawLine, so a box partly outside the window still shows the
// sides that cross it. The corners may come in any order.
void DrawBox(Graphics& graphics, ScaledPoint a, ScaledPoint b, uint8_t colour) {
  DrawLine(graphics, {a.x, a.y}, {b.x, a.y}, colour);
  DrawLine(graphics, {b.x, a.y}, {b.x, b.y}, colour);
  DrawLine(graphics, {b.x, b.y}, {a.x, b.y}, colour);
  DrawLine(graphics, {a.x, b.y}, {a.x, a.y}, colour);
}

// The part of the box inside the view, row by row.
void FillBox(Graphics& graphics, ScaledPoint a, ScaledPoint b, uint8_t colour) {
  const GraphicsRect& view = graphics.view();
  const GraphicsRect& scaled = graphics.scaled_window();
  // Signed 32-bit arithmetic lets a point left of the window go negative instead of wrapping: x 10
  // with scaled.x1 50 and view.x1 0 gives -40, which the clamp below turns into 0.
  auto screen_x = [&](uint16_t x) { return int32_t{x} - scaled.x1 + view.x1; };
  auto screen_y = [&](uint16_t y) { return int32_t{y} - scaled.y1 + view.y1; };
  const int32_t left = screen_x(std::min(a.x, b.x)), right = screen_x(std::max(a.x, b.x));
  const int32_t top = screen_y(std::min(a.y, b.y)), bottom = screen_y(std::max(a.y, b.y));
  // Must come before the clamping: a box wholly right of a view ending at 639, say 700 to 720,
  // would otherwise become the inverted span 700 to 639.
  if (left > view.x2 || right < view.x1 || top > view.y2 || bottom < view.y1) return;
  graphics.FillRect({static_cast<uint16_t>(std::max<int32_t>(left, view.x1)),
                     static_cast<uint16_t>(std::max<int32_t>(top, view.y1)),
                     static_cast<uint16_t>(std::min<int32_t>(right, view.x2)),
                     static_cast<uint16_t>(std::min<int32_t>(bottom, view.y2))},
                    colour);
}

}  // namespace

void GraphicsLineStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  // Both sources give logical coordinates; scaling waits until the statement is parsed.
  const ScaledPoint start = text.Peek() == '-' ? graphics.LastPoint() : ReadPoint(interpreter);
  text.Expect('-');
  const ScaledPoint end = ReadPoint(interpreter);
  uint8_t colour = graphics.Foreground();
  LineShape shape = LineShape::kLine;
  if (text.Accept(',')) {
    if (text.AtEndOfStatement()) Raise(ErrorCode::kSyntaxError);
    // A second comma straight away keeps the foreground colour, so ",,BF" is a filled box in that
    // colour.
    if (text.Peek() != ',') colour = ReadColour(interpreter);
    if (text.Accept(',')) {
      if (text.Next() != 'B') Raise(ErrorCode::kSyntaxError);
      shape = text.Accept('F') ? LineShape::kFilledBox : LineShape::kBox;
    }
  }
  // Drawing starts only after this check, so trailing text raises its error before any pixel
  // changes.
  text.RequireEndOfStatement();
  const ScaledPoint a = graphics.ScalePoint(start.x, start.y);
  const ScaledPoint b = graphics.ScalePoint(end.x, end.y);
  switch (shape) {
    case LineShape::kLine:
      DrawLine(graphics, a, b, colour);
      break;
    case LineShape::kBox:
      DrawBox(graphics, a, b, colour);
      break;
    case LineShape::kFilledBox:
      FillBox(graphics, a, b, colour);
      break;
  }
  // Kept unscaled, because a later LINE without a start point passes it through ScalePoint again;
  // it is set even when clipping left nothing to draw.
  graphics.SetLastPoint(end.x, end.y);
}

}  // namespace basic
