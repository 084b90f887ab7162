// The planes read back as one picture of colour numbers.
#include "platform/screen_picture.h"

#include "platform/graphics_planes.h"
#include "platform/memory_map.h"

namespace basic {

std::vector<uint8_t> ScreenPicture(VideoBios& video, Memory& memory) {
  // Waiting glyphs exist only as shadow cells until drawn, so without this call the newest text
  // would be missing from the plane bytes read below.
  video.FlushText();
  const GraphicsPlanes planes(memory);
  const uint16_t display_start =
      memory.Read16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset);
  std::vector<uint8_t> colours(GraphicsPlanes::kWidth * GraphicsPlanes::kHeight);
  uint8_t* pixel = colours.data();
  for (int y = 0; y < GraphicsPlanes::kHeight; ++y) {
    for (int x = 0; x < GraphicsPlanes::kWidth; x += 8) {
      // One offset serves all three planes, and a byte from each covers eight pixels.
      const uint16_t offset = GraphicsPlanes::PixelOffset(x, y, display_start);
      const uint8_t bytes[3] = {planes.plane(0)[offset], planes.plane(1)[offset],
                                planes.plane(2)[offset]};
      // Bit 7 is the leftmost pixel and plane n gives colour bit n: bytes 80h, 00h, 80h yield 5,
      // then seven zeros.
      for (int bit = 7; bit >= 0; --bit) {
        *pixel++ = static_cast<uint8_t>((bytes[0] >> bit & 1) | (bytes[1] >> bit & 1) << 1 |
                                        (bytes[2] >> bit & 1) << 2);
      }
    }
  }
  return colours;
}

}  // namespace basic
