// The raster units pinned by tables: the point of an engine angle (octant flags, the axis
// rule, the table's last entry) and the midpoint clip of a line's end.
#include <gtest/gtest.h>

#include <optional>

#include "errors/basic_error.h"
#include "graphics/circle_drawing.h"
#include "graphics/line_drawing.h"

namespace basic {
namespace {

TEST(EllipsePointTest, AnglesOnTheAxesAndBetween) {
  struct Case {
    uint16_t angle, rx, ry;
    EllipsePoint expected;
  };
  const Case cases[] = {
      {0, 50, 25, {50, 0, 0x00}},          // rightmost
      {250, 50, 25, {0, 25, 0x80}},        // straight below: the lower-left quadrant begins
      {500, 50, 25, {50, 0, 0xC0}},        // leftmost
      {750, 50, 25, {0, 25, 0x40}},        // straight above
      {125, 100, 100, {71, 71, 0x00}},     // the octant's end: the table's 65535
      {249, 10, 10, {0, 10, 0x80}},        // x offset 0 in octant 1 belongs to the next quadrant
      {999, 10, 10, {10, 0, 0x00}},        // y offset 0 in octant 7 likewise
      {62, 100, 100, {93, 38, 0x00}},      // table entry 26905: root of 11685 is 108
      {60, 1000, 1000, {929, 368, 0x00}},  // the table's entry 60 is 25947
  };
  for (const Case& c : cases) {
    const EllipsePoint point = EllipsePointAt(c.angle, c.rx, c.ry);
    EXPECT_EQ(point.x, c.expected.x) << "angle " << c.angle;
    EXPECT_EQ(point.y, c.expected.y) << "angle " << c.angle;
    EXPECT_EQ(point.signs, c.expected.signs) << "angle " << c.angle;
  }
}

TEST(LineClipTest, EndsMovedOntoTheRectangle) {
  const GraphicsRect screen{0, 0, 639, 199};
  struct Case {
    ScaledPoint end, other;
    std::optional<ScaledPoint> expected;
  };
  const Case cases[] = {
      {{700, 250}, {600, 150}, ScaledPoint{639, 189}},  // crosses the right edge first
      {{600, 150}, {700, 250}, ScaledPoint{600, 150}},  // an inside end stays
      {{320, 400}, {320, 100}, ScaledPoint{320, 199}},  // straight down through the bottom
      {{700, 190}, {600, 150}, ScaledPoint{639, 166}},  // 165.6 rounds up
      {{700, 0}, {800, 100}, std::nullopt},             // both right of the rectangle
      {{65535, 65535}, {0, 0}, ScaledPoint{199, 199}},  // the far corner of the word range
  };
  for (const Case& c : cases) {
    const std::optional<ScaledPoint> clipped = ClipLineEnd(c.end, c.other, screen);
    ASSERT_EQ(clipped.has_value(), c.expected.has_value()) << c.end.x << "," << c.end.y;
    if (!clipped) continue;
    EXPECT_EQ(clipped->x, c.expected->x) << c.end.x << "," << c.end.y;
    EXPECT_EQ(clipped->y, c.expected->y) << c.end.x << "," << c.end.y;
  }
}

}  // namespace
}  // namespace basic
