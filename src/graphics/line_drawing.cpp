// Line clipping by midpoint subdivision in 16.16 fixed point, and Bresenham's line.
#include "graphics/line_drawing.h"

#include <utility>

namespace basic {

namespace {

// A point in 16.16 fixed point; sums of two need 33 bits.
struct FixedPoint {
  uint64_t x, y;
};

constexpr int kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8;

// Outside on the low side when the integer part is below the first coordinate; on the high
// side when it is above the last, or equal with a fraction.
int AxisCode(uint64_t value, uint16_t first, uint16_t last, int low, int high) {
  const uint64_t whole = value >> 16;
  if (whole < first) return low;
  if (whole > last || (whole == last && (value & 0xFFFF) != 0)) return high;
  return 0;
}

int OutCode(const FixedPoint& p, const GraphicsRect& clip) {
  return AxisCode(p.x, clip.x1, clip.x2, kLeft, kRight) |
         AxisCode(p.y, clip.y1, clip.y2, kAbove, kBelow);
}

uint16_t Rounded(uint64_t value) {
  const uint64_t whole = (value >> 16) + (value >> 15 & 1);
  return static_cast<uint16_t>(whole > 0xFFFF ? 0xFFFF : whole);
}

}  // namespace

std::optional<ScaledPoint> ClipLineEnd(ScaledPoint end, ScaledPoint other,
                                       const GraphicsRect& clip) {
  FixedPoint a{uint64_t{end.x} << 16, uint64_t{end.y} << 16};
  FixedPoint b{uint64_t{other.x} << 16, uint64_t{other.y} << 16};
  if (OutCode(a, clip) == 0) return end;
  FixedPoint middle{};
  for (int pass = 0; pass < 16; ++pass) {
    middle = {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
    const int code_a = OutCode(a, clip);
    if ((code_a & OutCode(b, clip)) != 0) return std::nullopt;
    if ((code_a & OutCode(middle, clip)) != 0) {
      a = middle;
    } else {
      b = middle;
    }
  }
  return ScaledPoint{Rounded(middle.x), Rounded(middle.y)};
}

void DrawLine(Graphics& graphics, ScaledPoint first, ScaledPoint second, uint8_t colour) {
  const GraphicsRect& clip = graphics.scaled_window();
  const std::optional<ScaledPoint> p1 = ClipLineEnd(first, second, clip);
  if (!p1) return;
  const std::optional<ScaledPoint> p2 = ClipLineEnd(second, first, clip);
  if (!p2) return;
  ScaledPoint from = *p1, to = *p2;
  if (to.x < from.x) std::swap(from, to);
  const int dx = to.x - from.x;
  const int dy = to.y >= from.y ? to.y - from.y : from.y - to.y;
  const int sy = to.y >= from.y ? 1 : -1;
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
  // The straight step is along the major axis; the diagonal step moves both.
  const int straight_x = x_major ? 1 : 0, straight_y = x_major ? 0 : sy;
  int error = major / 2;
  ScaledPoint point = from;
  for (int i = 0; i <= major; ++i) {
    graphics.PlotPixel(point, colour);
    error += minor;
    if (error >= major) {
      error -= major;
      point.x = static_cast<uint16_t>(point.x + 1);
      point.y = static_cast<uint16_t>(point.y + sy);
    } else {
      point.x = static_cast<uint16_t>(point.x + straight_x);
      point.y = static_cast<uint16_t>(point.y + straight_y);
    }
  }
}

}  // namespace basic
