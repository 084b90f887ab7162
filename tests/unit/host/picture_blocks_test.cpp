// The picture reduced to half-cell blocks for the terminal's F12 view.
#include "host/picture_blocks.h"

#include <gtest/gtest.h>

namespace basic {
namespace {

constexpr int kWidth = 640, kHeight = 200;

void Fill(std::vector<uint8_t>& colours, int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) colours[y * kWidth + x] = colour;
  }
}

TEST(PictureBlocksTest, EachHalfTakesItsMostCommonColourOtherThanBlack) {
  std::vector<uint8_t> colours(kWidth * kHeight);
  Fill(colours, 0, 0, 7, 3, 4);          // cell (0,0): the upper half red
  Fill(colours, 8, 4, 15, 7, 2);         // cell (0,1): the lower half green...
  Fill(colours, 8, 4, 10, 7, 5);         // ... more of it than magenta
  Fill(colours, 16, 0, 16, 3, 7);        // cell (0,2): a line one pixel thin (4 pixels) shows
  Fill(colours, 24, 0, 26, 0, 6);        // cell (0,3): 3 pixels do not
  Fill(colours, 632, 196, 639, 199, 1);  // the last cell's lower half
  const std::vector<BlockCell> cells = PictureBlocks(colours);
  ASSERT_EQ(cells.size(), 80u * 25u);
  auto at = [&cells](int row, int column) {
    const BlockCell& cell = cells[row * 80 + column];
    return std::pair<int, int>(cell.top, cell.bottom);
  };
  EXPECT_EQ(at(0, 0), std::pair(4, 0));
  EXPECT_EQ(at(0, 1), std::pair(0, 2));
  EXPECT_EQ(at(0, 2), std::pair(7, 0));
  EXPECT_EQ(at(0, 3), std::pair(0, 0));
  EXPECT_EQ(at(24, 79), std::pair(0, 1));
  EXPECT_EQ(at(12, 40), std::pair(0, 0));
}

}  // namespace
}  // namespace basic
