// PAINT's fill against a plain flood fill: on random figures of walls, other colours and
// narrow views, the painted pixels are exactly those 4-connected to the start point inside the
// view that are neither border nor paint colour, and nothing outside them changes; a fill
// stopped for want of stack (error 7) has painted only pixels of the area and gives the stack
// back as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "graphics/graphics.h"
#include "graphics/paint.h"
#include "platform/machine.h"

namespace basic {
namespace {

class PaintAreaTest : public ::testing::Test {
 protected:
  PaintAreaTest() : interpreter_(machine_) { interpreter_.stack().SetSegment(0x9000); }

  Graphics& graphics() { return interpreter_.graphics(); }

  // The screen's colours, row by row.
  std::vector<uint8_t> Screen() {
    std::vector<uint8_t> pixels(Graphics::kScreenWidth * Graphics::kScreenHeight);
    for (int y = 0; y < Graphics::kScreenHeight; ++y)
      for (int x = 0; x < Graphics::kScreenWidth; ++x)
        pixels[y * Graphics::kScreenWidth + x] = graphics().ReadPixel(x, y);
    return pixels;
  }

  // What the fill must leave: a breadth-first flood over the fillable pixels of the view.
  static std::vector<uint8_t> Flooded(std::vector<uint8_t> pixels, const GraphicsRect& view, int x,
                                      int y, uint8_t paint, uint8_t border) {
    auto fillable = [&](int px, int py) {
      if (px < view.x1 || px > view.x2 || py < view.y1 || py > view.y2) return false;
      const uint8_t colour = pixels[py * Graphics::kScreenWidth + px];
      return colour != paint && colour != border;
    };
    std::vector<std::pair<int, int>> work;
    if (fillable(x, y)) work.push_back({x, y});
    while (!work.empty()) {
      const auto [px, py] = work.back();
      work.pop_back();
      if (!fillable(px, py)) continue;
      pixels[py * Graphics::kScreenWidth + px] = paint;
      work.push_back({px + 1, py});
      work.push_back({px - 1, py});
      work.push_back({px, py + 1});
      work.push_back({px, py - 1});
    }
    return pixels;
  }

  Machine machine_;
  Interpreter interpreter_;
};

TEST_F(PaintAreaTest, FillsExactlyTheConnectedArea) {
  std::mt19937 random(15);
  int stopped = 0;
  for (int round = 0; round < 300; ++round) {
    graphics().FillRect({0, 0, 639, 199}, 0);
    // A view that is the whole screen, or a rectangle somewhere on it.
    GraphicsRect view{};
    if (round % 3 != 0) {
      const uint16_t x1 = random() % 600, y1 = random() % 180;
      view = {x1, y1, static_cast<uint16_t>(x1 + 1 + random() % (639 - x1)),
              static_cast<uint16_t>(y1 + 1 + random() % (199 - y1))};
    }
    graphics().SetView(view);
    // Walls of the border colour, pixels of other colours and of the paint colour.
    const int density = 2 + round % 30;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x)
        if (static_cast<int>(random() % 100) < density) {
          graphics().WritePixel(x, y, static_cast<uint8_t>(random() % 8));
        }
    for (int wall = 0; wall < 20; ++wall) {
      const uint16_t x = random() % 640, y = random() % 200;
      if (random() % 2) {
        graphics().FillSpan(x, static_cast<uint16_t>(std::min<uint32_t>(639, x + random() % 300)),
                            y, 5);
      } else {
        graphics().VerticalSpan(
            x, y, static_cast<uint16_t>(std::min<uint32_t>(199, y + random() % 150)), 5);
      }
    }
    const uint8_t paint = static_cast<uint8_t>(random() % 8);
    const uint8_t border = round % 4 == 0 ? paint : 5;
    const uint16_t x = static_cast<uint16_t>(view.x1 + random() % (view.x2 - view.x1 + 1));
    const uint16_t y = static_cast<uint16_t>(view.y1 + random() % (view.y2 - view.y1 + 1));
    const std::vector<uint8_t> before = Screen();
    const std::vector<uint8_t> expected = Flooded(before, view, x, y, paint, border);
    interpreter_.stack().set_pointer(0xBF0);
    bool finished = true;
    try {
      PaintArea(graphics(), interpreter_.stack(), x, y, paint, border);
    } catch (const BasicError& error) {
      ASSERT_EQ(error.code, ErrorCode::kOutOfMemory) << "round " << round;
      finished = false;
    }
    EXPECT_EQ(interpreter_.stack().pointer(), 0xBF0);
    const std::vector<uint8_t> painted = Screen();
    if (finished) {
      ASSERT_TRUE(painted == expected) << "round " << round;
    } else {
      ++stopped;
      // A fill stopped for want of stack paints only pixels of the area.
      for (size_t i = 0; i < painted.size(); ++i)
        ASSERT_TRUE(painted[i] == before[i] || painted[i] == expected[i]) << "round " << round;
    }
  }
  EXPECT_LT(stopped, 100);  // most figures are filled to the end
}

}  // namespace
}  // namespace basic
