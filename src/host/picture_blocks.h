// The 640 x 200 picture reduced to the 80 x 25 cells of a terminal, each cell two blocks (its
// upper and lower half) of one colour each, for a terminal that cannot show pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace basic {

struct BlockCell {
  uint8_t top = 0;     // colour 0..7 of the upper 8 x 4 pixels
  uint8_t bottom = 0;  // ... and of the lower
};

// The cells row by row from `colours` (640 x 200 colour numbers, as ScreenPicture gives them).
// A half takes the colour other than black that most of its 32 pixels have, when at least 4 of
// them have it (so that a line one pixel thin still shows), else black.
std::vector<BlockCell> PictureBlocks(const std::vector<uint8_t>& colours);

}  // namespace basic
