// The ellipse engine: the tangent table over one octant, the point of an angle, and the trace
// that steps along the curve in scaled units, clipped pixel by pixel through PlotPixel.
#include "graphics/circle_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "errors/basic_error.h"
#include "graphics/line_drawing.h"

namespace basic {

namespace {

// 65536 tan(i pi / 500) rounded for i = 0..124 (entries 60 and 107 one off, as this machine
// has them), then 65535 for the octant's end.
constexpr std::array<uint16_t, 126> kTangents = {
    0,     412,   824,   1235,  1647,  2060,  2472,  2884,  3297,  3710,  4123,  4537,  4951,
    5365,  5780,  6195,  6611,  7027,  7444,  7861,  8279,  8698,  9117,  9537,  9958,  10380,
    10802, 11226, 11650, 12075, 12502, 12929, 13357, 13787, 14217, 14649, 15082, 15516, 15952,
    16389, 16827, 17266, 17708, 18150, 18594, 19040, 19487, 19936, 20387, 20840, 21294, 21750,
    22208, 22668, 23130, 23594, 24061, 24529, 25000, 25472, 25947, 26425, 26905, 27387, 27872,
    28360, 28850, 29343, 29839, 30337, 30839, 31343, 31851, 32361, 32875, 33392, 33913, 34436,
    34964, 35494, 36029, 36567, 37109, 37654, 38204, 38758, 39316, 39878, 40444, 41015, 41590,
    42170, 42755, 43344, 43939, 44538, 45143, 45753, 46368, 46988, 47615, 48247, 48885, 49529,
    50179, 50835, 51498, 52168, 52843, 53526, 54216, 54913, 55618, 56330, 57050, 57778, 58514,
    59258, 60011, 60772, 61542, 62322, 63111, 63909, 64718, 65535,
};

// Per octant: bit 7 subtract x, bit 6 subtract y, bit 5 the table gives x / y (the octant
// lies nearer the y axis).
constexpr std::array<uint8_t, 8> kOctantFlags = {0x00, 0x20, 0xA0, 0x80, 0xC0, 0xE0, 0x60, 0x40};
constexpr uint8_t kSubtractX = 0x80, kSubtractY = 0x40, kRatioXOverY = 0x20;
constexpr uint8_t kQuadrant = kSubtractX | kSubtractY;

// floor(sqrt(value)) for the values the trace takes (below 2^40): the double's root is within
// one of it, and the two integer checks make it exact.
uint64_t IntegerRoot(uint64_t value) {
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

// a / b rounded half up.
uint32_t RoundedQuotient(uint64_t a, uint64_t b) {
  return static_cast<uint32_t>((2 * a + b) / (2 * b));
}

// The quadrants whose trace runs x - 1, y + 1 (the others run x + 1, y - 1).
bool YGrows(uint8_t signs) { return signs == 0x00 || signs == kQuadrant; }

class CircleTrace {
 public:
  CircleTrace(Graphics& graphics, const CircleBlock& block) : graphics_(graphics), block_(block) {}

  void Run() {
    EllipsePoint start = EllipsePointAt(block_.start % 1000, block_.rx, block_.ry);
    EllipsePoint end = EllipsePointAt(block_.end % 1000, block_.rx, block_.ry);
    cx_ = graphics_.ScaleX(block_.x);
    cy_ = graphics_.ScaleY(block_.y);
    rx_ = graphics_.ScaleX(block_.rx);
    ry_ = graphics_.ScaleY(block_.ry);
    if (rx_ == 0 || ry_ == 0) Raise(ErrorCode::kIllegalFunctionCall);
    x_ = graphics_.ScaleX(start.x);
    y_ = graphics_.ScaleY(start.y);
    signs_ = start.signs;
    end_x_ = graphics_.ScaleX(end.x);
    end_y_ = graphics_.ScaleY(end.y);
    end_signs_ = end.signs;
    plotted_x_ = x_;
    const ScaledPoint first = Absolute(x_, y_);
    graphics_.PlotPixel(first, block_.colour);
    if (block_.flags & kRadiusToStart) Radius(first);
    ScaledPoint last = first;
    const bool long_arc = block_.end - block_.start >= 500;
    if (long_arc || !EndReached()) {
      do {
        if (!Step(last)) break;
      } while (!EndReached());
    }
    if (block_.flags & kRadiusToEnd) Radius(last);
  }

 private:
  ScaledPoint Absolute(uint16_t x, uint16_t y) const {
    const int32_t ax = (signs_ & kSubtractX) ? int32_t{cx_} - x : int32_t{cx_} + x;
    const int32_t ay = (signs_ & kSubtractY) ? int32_t{cy_} - y : int32_t{cy_} + y;
    if (ax < 0 || ax > 0xFFFF || ay < 0 || ay > 0xFFFF) Raise(ErrorCode::kIllegalFunctionCall);
    return {static_cast<uint16_t>(ax), static_cast<uint16_t>(ay)};
  }

  void Radius(ScaledPoint to) { DrawLine(graphics_, {cx_, cy_}, to, block_.colour); }

  // The curve's y at x, rounded: ry sqrt(rx^2 - x^2) / rx.
  uint16_t CurveY(uint16_t x) const {
    const uint64_t root = IntegerRoot(4 * (uint64_t{rx_} * rx_ - uint64_t{x} * x));
    return static_cast<uint16_t>((uint64_t{ry_} * root / rx_ + 1) / 2);
  }

  // One step along the curve; false after the fifth pass over the vertical axis.
  bool Step(ScaledPoint& last) {
    const bool grows = YGrows(signs_);
    const uint16_t xc = grows ? (x_ > 0 ? x_ - 1 : 0) : std::min<uint16_t>(x_ + 1, rx_);
    const uint16_t yc = grows ? std::min<uint16_t>(y_ + 1, ry_) : (y_ > 0 ? y_ - 1 : 0);
    uint16_t ye = CurveY(xc);
    ye = grows ? std::max(ye, y_) : std::min(ye, y_);
    uint16_t px;
    if (std::abs(int{ye} - int{yc}) >= 2) {
      y_ = yc;
      if (block_.flags & kRadialFill) Radius(Absolute(x_, yc));
      px = grows ? x_ : xc;
    } else {
      x_ = xc;
      px = xc;
      if (ye != y_) {
        if (block_.flags & kRadialFill) Radius(Absolute(xc, y_));
        y_ = yc;
      }
    }
    plotted_x_ = px;
    last = Absolute(px, y_);
    if (block_.flags & kRadialFill) {
      Radius(last);
    } else {
      graphics_.PlotPixel(last, block_.colour);
    }
    if (x_ == 0 && y_ == ry_) {
      signs_ ^= kSubtractX;
      end_mask_ = kQuadrant;
      if (++axis_passes_ == 5) return false;
    }
    if (y_ == 0 && plotted_x_ == rx_) {
      signs_ ^= kSubtractY;
      end_mask_ = kQuadrant;
    }
    return true;
  }

  // In the end point's quadrant: the x test is met when the plotted x reaches the end's (and
  // ends the arc at once when y is there or one short), the y test when y reaches it.
  bool EndReached() {
    if (signs_ != end_signs_) return false;
    if (plotted_x_ == end_x_) {
      if (y_ == end_y_ || y_ == static_cast<uint16_t>(end_y_ - 1)) return true;
      end_mask_ &= ~kSubtractX;
    }
    if (y_ == end_y_) end_mask_ &= ~kSubtractY;
    return end_mask_ == 0;
  }

  Graphics& graphics_;
  const CircleBlock& block_;
  uint16_t cx_ = 0, cy_ = 0, rx_ = 0, ry_ = 0;
  uint16_t x_ = 0, y_ = 0, plotted_x_ = 0;
  uint8_t signs_ = 0;
  uint16_t end_x_ = 0, end_y_ = 0;
  uint8_t end_signs_ = 0;
  uint8_t end_mask_ = kQuadrant;
  int axis_passes_ = 0;
};

}  // namespace

EllipsePoint EllipsePointAt(uint16_t angle, uint16_t rx, uint16_t ry) {
  const int octant = angle / 125, step = angle % 125;
  const uint32_t t = kTangents[octant % 2 == 0 ? step : 125 - step];
  uint8_t flags = kOctantFlags[octant];
  const bool ratio_x_over_y = (flags & kRatioXOverY) != 0;
  const uint32_t ra = ratio_x_over_y ? ry : rx, rb = ratio_x_over_y ? rx : ry;
  const uint32_t product = t * ra;
  const uint64_t high = product >> 16, low = product & 0xFFFF;
  const uint64_t sum =
      uint64_t{rb} * rb + high * high + ((2 * high * low + (low * low >> 16)) >> 16);
  if (sum > 0xFFFFFFFF) Raise(ErrorCode::kIllegalFunctionCall);
  const uint64_t length = (IntegerRoot(4 * sum) + 1) / 2;
  const uint32_t u = RoundedQuotient(uint64_t{rx} * ry, length);
  const uint32_t v = RoundedQuotient(uint64_t{u} * t, 65536);
  uint32_t x = ratio_x_over_y ? v : u, y = ratio_x_over_y ? u : v;
  // A point on an axis belongs to the quadrant the angle goes on into.
  if ((octant == 1 || octant == 5) && x == 0) flags ^= kSubtractX;
  if ((octant == 3 || octant == 7) && y == 0) flags ^= kSubtractY;
  x = std::min<uint32_t>(x, rx);
  y = std::min<uint32_t>(y, ry);
  return {static_cast<uint16_t>(x), static_cast<uint16_t>(y),
          static_cast<uint8_t>(flags & kQuadrant)};
}

void DrawCircle(Graphics& graphics, const CircleBlock& block) {
  if (block.rx == 0 || block.ry == 0) Raise(ErrorCode::kIllegalFunctionCall);
  CircleTrace(graphics, block).Run();
}

}  // namespace basic
