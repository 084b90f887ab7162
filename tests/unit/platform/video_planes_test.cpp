// The picture the video BIOS draws into the graphics planes: the pixel address rule, a glyph's
// bytes in each plane by the cell's colours, and the planes following the shadow through
// scrolls, clears and a moved display start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/font_8x8.h"
#include "platform/graphics_planes.h"
#include "platform/memory_map.h"
#include "platform/video_bios.h"

namespace basic {
namespace {

TEST(GraphicsPlanesTest, PixelAddressRule) {
  struct Case {
    int x, y;
    uint16_t display_start, offset;
    uint8_t mask;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0x80},         {7, 0, 0, 0, 0x01},         {8, 0, 0, 4, 0x80},
      {0, 1, 0, 1, 0x80},         {0, 3, 0, 3, 0x80},         {0, 4, 0, 320, 0x80},
      {639, 199, 0, 15999, 0x01}, {5, 6, 640, 962, 0x04},     {0, 0, 16383, 16383, 0x80},
      {8, 0, 16382, 2, 0x80},     {639, 199, 640, 255, 0x01},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GraphicsPlanes::PixelOffset(c.x, c.y, c.display_start), c.offset)
        << c.x << "," << c.y << " start " << c.display_start;
    EXPECT_EQ(GraphicsPlanes::PixelMask(c.x), c.mask) << c.x;
  }
}

class VideoPlanesTest : public ::testing::Test {
 protected:
  VideoPlanesTest() : video_(memory_) { video_.SetMode(3); }

  // As every reader of the planes does, the text's glyphs drawn first.
  uint8_t PlaneByte(int plane, uint16_t offset) {
    video_.FlushText();
    static constexpr uint16_t kSegments[3] = {
        memory_map::kPlane0Segment, memory_map::kPlane1Segment, memory_map::kPlane2Segment};
    return memory_.Read8(kSegments[plane], offset);
  }
  uint16_t DisplayStart() {
    return memory_.Read16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset);
  }
  // Whether the cell whose top-left byte is `offset` shows glyph `code` in fg on bg.
  void ExpectGlyph(uint16_t offset, uint8_t code, int foreground, int background) {
    for (int row = 0; row < 8; ++row) {
      const uint8_t glyph = kFont8x8[8 * code + row];
      const uint16_t at = (offset + (row & 3) + (row >> 2) * 320) & 0x3FFF;
      for (int plane = 0; plane < 3; ++plane) {
        const uint8_t ink = (foreground >> plane & 1) ? glyph : 0;
        const uint8_t paper = (background >> plane & 1) ? static_cast<uint8_t>(~glyph) : 0;
        EXPECT_EQ(PlaneByte(plane, at), ink | paper)
            << "code " << int{code} << " glyph row " << row << " plane " << plane;
      }
    }
  }
  void Print(const char* text, uint8_t attribute) {
    video_.TeletypeWithAttribute(reinterpret_cast<const uint8_t*>(text), strlen(text), attribute);
  }

  Memory memory_;
  VideoBios video_;
};

TEST_F(VideoPlanesTest, FontSitsAtTheFontSegmentAndControlCodesHaveGlyphs) {
  for (size_t i = 0; i < kFontBytes; ++i) {
    ASSERT_EQ(memory_.Read8(memory_map::kFontSegment, static_cast<uint16_t>(i)), kFont8x8[i]);
  }
  for (int code : {1, 2, 3, 16, 24, 31, 128, 176, 196, 219, 254}) {
    int bits = 0;
    for (int row = 0; row < 8; ++row) bits |= kFont8x8[8 * code + row];
    EXPECT_NE(bits, 0) << "code " << code << " is blank";
  }
}

TEST_F(VideoPlanesTest, TeletypeDrawsGlyphsInTheCellColours) {
  Print("A", 0x15);  // magenta on blue
  video_.SetCursor({3, 10});
  video_.Teletype('g');  // takes the attribute already in its cell (07h after mode 3)
  ExpectGlyph(0, 'A', 5, 1);
  ExpectGlyph(3 * 640 + 10 * 4, 'g', 7, 0);
  ExpectGlyph(4, ' ', 7, 0);
}

TEST_F(VideoPlanesTest, WriteCharAndAttributeDrawsEveryRepeatedCell) {
  video_.SetCursor({24, 78});
  video_.WriteCharAndAttribute(0xDB, 0x62, 5);  // only two cells are left on the screen
  ExpectGlyph(24 * 640 + 78 * 4, 0xDB, 2, 6);
  ExpectGlyph(24 * 640 + 79 * 4, 0xDB, 2, 6);
  ExpectGlyph(0, ' ', 7, 0);
}

TEST_F(VideoPlanesTest, WholeScreenScrollMovesTheDisplayStartAndBlanksTheNewRow) {
  video_.SetCursor({1, 0});
  Print("X", 0x04);
  video_.SetCursor({24, 0});
  Print("Y\n", 0x30);  // the line feed on row 25 scrolls; the new row takes attribute 30h
  EXPECT_EQ(DisplayStart(), 640);
  ExpectGlyph((0 * 640 + 640) & 0x3FFF, 'X', 4, 0);   // row 2 is now row 1
  ExpectGlyph((23 * 640 + 640) & 0x3FFF, 'Y', 0, 3);  // row 25 is now row 24
  ExpectGlyph((24 * 640 + 640) & 0x3FFF, ' ', 0, 3);  // the new bottom row, wrapped
  ExpectGlyph((24 * 640 + 79 * 4 + 640) & 0x3FFF, ' ', 0, 3);
  video_.ScrollUp(0, {0, 0}, {24, 79}, 0x50);  // a clear puts the display start back
  EXPECT_EQ(DisplayStart(), 0);
  ExpectGlyph(0, ' ', 0, 5);
  ExpectGlyph(24 * 640 + 79 * 4, ' ', 0, 5);
}

TEST_F(VideoPlanesTest, WindowScrollsMovePlaneBytesWithTheirCells) {
  video_.SetCursor({5, 2});
  Print("ab", 0x12);
  video_.ScrollDown(1, {5, 0}, {24, 79}, 0x07);  // a line inserted at row 6
  ExpectGlyph(6 * 640 + 2 * 4, 'a', 2, 1);
  ExpectGlyph(6 * 640 + 3 * 4, 'b', 2, 1);
  ExpectGlyph(5 * 640 + 2 * 4, ' ', 7, 0);
  video_.ScrollUp(2, {4, 3}, {10, 79}, 0x40);  // a window that keeps columns 0..2
  ExpectGlyph(6 * 640 + 2 * 4, 'a', 2, 1);
  ExpectGlyph(4 * 640 + 3 * 4, 'b', 2, 1);
  ExpectGlyph(10 * 640 + 3 * 4, ' ', 0, 4);
  EXPECT_EQ(DisplayStart(), 0);
}

// The glyphs wait for the next use of the planes, and a use draws only the cells put since the
// one before: a pixel set over a drawn cell stays when text goes on elsewhere, as it would had
// every glyph been drawn at once.
TEST_F(VideoPlanesTest, OnlyTheCellsPutSinceTheLastUseAreDrawn) {
  Print("A", 0x07);
  ASSERT_NE(kFont8x8[8 * 'A' + 1], 0);
  EXPECT_EQ(memory_.Read8(memory_map::kPlane0Segment, 1), 0) << "drawn before the planes' use";
  ExpectGlyph(0, 'A', 7, 0);
  memory_.Store8(memory_map::kPlane0Segment, 0, 0x5A);  // a pixel row over the drawn "A"
  Print("B", 0x07);
  EXPECT_EQ(PlaneByte(0, 0), 0x5A);
  ExpectGlyph(4, 'B', 7, 0);
}

// The console ends a typed line by storing the end mark (0Dh) over the blank it put after the
// line's last character; the screen shows that cell blank, not the glyph of code 0Dh.
TEST_F(VideoPlanesTest, ALineEndMarkShowsAsABlank) {
  Print("AB ", 0x07);
  memory_.Store8(memory_map::kBiosDataSegment, memory_map::kScreenShadowOffset + 2 * 2, 0x0D);
  ExpectGlyph(4, 'B', 7, 0);
  ExpectGlyph(8, ' ', 7, 0);
}

TEST_F(VideoPlanesTest, GlyphsFollowADisplayStartAProgramPoked) {
  memory_.Store16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset, 16382);
  Print("Q", 0x07);  // the cell's two runs wrap round the plane's end
  ExpectGlyph(16382, 'Q', 7, 0);
}

}  // namespace
}  // namespace basic
