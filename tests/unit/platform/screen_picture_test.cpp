// The picture read back from the planes: pixels found through the display start (also where it
// wraps round the plane's end), colour bits combined from the three planes, and text that is
// still waiting for its glyphs drawn first.
#include "platform/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/font_8x8.h"
#include "platform/memory_map.h"
#include "platform/video_bios.h"

namespace basic {
namespace {

class ScreenPictureTest : public ::testing::Test {
 protected:
  ScreenPictureTest() : video_(memory_) { video_.SetMode(3); }

  void SetPlaneBits(int colour, uint16_t offset, uint8_t mask) {
    static constexpr uint16_t kSegments[3] = {
        memory_map::kPlane0Segment, memory_map::kPlane1Segment, memory_map::kPlane2Segment};
    for (int plane = 0; plane < 3; ++plane) {
      if (colour >> plane & 1)
        memory_.Store8(kSegments[plane], offset, memory_.Read8(kSegments[plane], offset) | mask);
    }
  }
  static uint8_t At(const std::vector<uint8_t>& picture, int x, int y) {
    return picture[static_cast<size_t>(y) * 640 + x];
  }

  Memory memory_;
  VideoBios video_;
};

TEST_F(ScreenPictureTest, PixelsThroughAWrappingDisplayStart) {
  memory_.Store16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset, 16200);
  // Byte offsets worked out by hand from the pixel address rule with displayStart 16200.
  struct Pixel {
    int x, y, colour;
    uint16_t offset;
    uint8_t mask;
  };
  const Pixel pixels[] = {
      {0, 0, 2, 16200, 0x80},      // the first byte, before the wrap
      {9, 5, 7, 141, 0x40},        // band 1: past the plane's end
      {639, 199, 5, 15815, 0x01},  // the last pixel
      {1, 199, 1, 15499, 0x40},    // the last band's first byte
  };
  for (const Pixel& p : pixels) SetPlaneBits(p.colour, p.offset, p.mask);
  const std::vector<uint8_t> picture = ScreenPicture(video_, memory_);
  ASSERT_EQ(picture.size(), 640u * 200u);
  int coloured = 0;
  for (uint8_t colour : picture) coloured += colour != 0;
  EXPECT_EQ(coloured, 4);
  for (const Pixel& p : pixels) EXPECT_EQ(At(picture, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ScreenPictureTest, TextWaitingForItsGlyphsIsInThePicture) {
  video_.SetCursor({1, 2});
  video_.WriteCharAndAttribute('A', 0x14, 1);  // colour 4 on colour 1
  const std::vector<uint8_t> picture = ScreenPicture(video_, memory_);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool ink = kFont8x8[8 * 'A' + row] >> (7 - column) & 1;
      EXPECT_EQ(At(picture, 16 + column, 8 + row), ink ? 4 : 1) << column << "," << row;
    }
  }
  EXPECT_EQ(At(picture, 15, 8), 0);
  EXPECT_EQ(At(picture, 24, 15), 0);
}

}  // namespace
}  // namespace basic
