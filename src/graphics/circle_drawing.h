// Ellipses, arcs and their radius lines: the point of an engine angle (thousandths of a turn,
// clockwise on the screen) from the tangent table, and the trace from the start point to the
// end point one pixel step at a time.
#pragma once

#include <cstdint>

#include "graphics/graphics.h"

namespace basic {

// Flag bits of a circle: radius line to the start point, to the end point, radial fill.
constexpr uint8_t kRadiusToStart = 0x01;
constexpr uint8_t kRadiusToEnd = 0x02;
constexpr uint8_t kRadialFill = 0x10;

struct CircleBlock {
  uint16_t x = 0, y = 0;        // centre, logical
  uint16_t rx = 0, ry = 0;      // radii, logical
  uint16_t start = 0, end = 0;  // engine angles, start 0..1000, end up to 1999
  uint8_t colour = 0;
  uint8_t flags = 0;
};

// An offset from the centre with its quadrant signs: bit 7 subtracts x, bit 6 subtracts y.
struct EllipsePoint {
  uint16_t x = 0, y = 0;
  uint8_t signs = 0;
};

// The point of the ellipse with radii rx, ry at an engine angle; error 5 when the sum under
// the root does not fit 32 bits.
EllipsePoint EllipsePointAt(uint16_t angle, uint16_t rx, uint16_t ry);

void DrawCircle(Graphics& graphics, const CircleBlock& block);

}  // namespace basic
