// The reduction of the picture to half-cell blocks.
#include "host/picture_blocks.h"

#include <array>

#include "platform/graphics_planes.h"
#include "platform/video_bios.h"

namespace basic {
namespace {

// 640 / 80 = 8 pixels wide and, below, 200 / 25 / 2 = 4 high, so a half cell has 32 pixels.
constexpr int kCellWidth = GraphicsPlanes::kWidth / VideoBios::kColumns;
constexpr int kHalfHeight = GraphicsPlanes::kHeight / VideoBios::kRows / 2;
constexpr int kLeastPixels = 4;

// The colour of the half cell whose top-left pixel is (x, y).
uint8_t HalfColour(const std::vector<uint8_t>& colours, int x, int y) {
  std::array<int, 8> counts{};
  for (int dy = 0; dy < kHalfHeight; ++dy) {
    for (int dx = 0; dx < kCellWidth; ++dx) {
      ++counts[colours[(y + dy) * GraphicsPlanes::kWidth + x + dx] & 7];
    }
  }
  uint8_t best = 0;
  // Starting at 3 with a strict comparison demands at least 4 pixels, and a tie goes to the lower
  // colour number. Black is not compared: 20 black pixels, 8 of colour 2 and 4 of colour 7 give 2.
  int best_count = kLeastPixels - 1;
  for (uint8_t colour = 1; colour < 8; ++colour) {
    if (counts[colour] > best_count) {
      best = colour;
      best_count = counts[colour];
    }
  }
  return best;
}

}  // namespace

// Reads colours without a bounds check, so it must hold all 640 x 200 = 128000 entries.
std::vector<BlockCell> PictureBlocks(const std::vector<uint8_t>& colours) {
  std::vector<BlockCell> cells;
  cells.reserve(VideoBios::kColumns * VideoBios::kRows);
  for (int row = 0; row < VideoBios::kRows; ++row) {
    for (int column = 0; column < VideoBios::kColumns; ++column) {
      const int x = column * kCellWidth, y = row * 2 * kHalfHeight;
      cells.push_back({HalfColour(colours, x, y), HalfColour(colours, x, y + kHalfHeight)});
    }
  }
  return cells;
}

}  // namespace basic
