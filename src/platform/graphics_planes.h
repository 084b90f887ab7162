// The three 16 KiB graphics planes: the pixel address rule and the byte runs the video BIOS
// moves and fills when it draws text into them.
//
// Pixel (x, y) of the 640 x 200 screen is bit 7 - x mod 8 of byte
//   ((y / 4) * 320 + (x / 8) * 4 + y mod 4 + displayStart) mod 16384
// in each plane; colour bit n lives in plane n. A text cell (row r, column c) is thus two runs
// of four bytes: pixel rows 0..3 at 640 r + 4 c and rows 4..7 320 bytes further on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/memory.h"
#include "platform/memory_map.h"

namespace basic {

class GraphicsPlanes {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr uint16_t kPlaneBytes = 0x4000;
  static constexpr uint16_t kOffsetMask = kPlaneBytes - 1;
  static constexpr uint16_t kBandBytes = 320;     // four pixel rows of the whole screen
  static constexpr uint16_t kTextRowBytes = 640;  // eight pixel rows: one text row

  static constexpr uint16_t PixelOffset(int x, int y, uint16_t display_start) {
    return static_cast<uint16_t>(((y >> 2) * kBandBytes + (x >> 3) * 4 + (y & 3) + display_start) &
                                 kOffsetMask);
  }
  static constexpr uint8_t PixelMask(int x) { return static_cast<uint8_t>(0x80 >> (x & 7)); }

  explicit GraphicsPlanes(Memory& memory)
      : planes_{memory.Block(Memory::Linear(memory_map::kPlane0Segment, 0), kPlaneBytes),
                memory.Block(Memory::Linear(memory_map::kPlane1Segment, 0), kPlaneBytes),
                memory.Block(Memory::Linear(memory_map::kPlane2Segment, 0), kPlaneBytes)} {}

  uint8_t* plane(int n) const { return planes_[n]; }

  // Byte runs within every plane, each plane's byte chosen by the colour bit: `set` where the
  // bit is 1, `clear` where it is 0. Offsets wrap at the plane's end.
  void FillRun(uint16_t offset, uint16_t count, uint8_t colour) const {
    for (int n = 0; n < 3; ++n)
      FillPlaneRun(planes_[n], offset, count, (colour >> n & 1) ? 0xFF : 0);
  }
  void MoveRun(uint16_t target, uint16_t source, uint16_t count) const {
    for (uint8_t* plane : planes_) {
      if (Contiguous(target, count) && Contiguous(source, count)) {
        std::memmove(plane + target, plane + source, count);
        continue;
      }
      const bool forward = ((target - source) & kOffsetMask) >= count;
      for (uint16_t i = 0; i < count; ++i) {
        const uint16_t k = forward ? i : static_cast<uint16_t>(count - 1 - i);
        plane[(target + k) & kOffsetMask] = plane[(source + k) & kOffsetMask];
      }
    }
  }

  // Glyphs of `count` codes (eight font bytes each, top row first) side by side from the cell
  // whose top-left byte is `offset`, in the foreground and background of a text attribute.
  void DrawGlyphs(uint16_t offset, const uint8_t* codes, size_t count, const uint8_t* font,
                  uint8_t attribute) const {
    // Each plane's byte is ink where the glyph has a pixel and paper where not; all eight rows
    // of a glyph are combined at once.
    uint64_t ink[3], paper[3];
    for (int n = 0; n < 3; ++n) {
      ink[n] = (attribute >> n & 1) ? ~uint64_t{0} : 0;
      paper[n] = (attribute >> (n + 4) & 1) ? ~uint64_t{0} : 0;
    }
    uint8_t* const planes[3] = {planes_[0], planes_[1], planes_[2]};
    if ((offset & 3) != 0) [[unlikely]] {
      // A poked displayStart left the cells unaligned: their runs may cross the plane's end.
      for (size_t i = 0; i < count; ++i, offset = (offset + 4) & kOffsetMask) {
        uint64_t glyph;
        std::memcpy(&glyph, font + 8 * codes[i], 8);
        for (int n = 0; n < 3; ++n) {
          const uint64_t bytes = (glyph & ink[n]) | (~glyph & paper[n]);
          PutWrapping(planes[n], offset, reinterpret_cast<const uint8_t*>(&bytes));
          PutWrapping(planes[n], (offset + kBandBytes) & kOffsetMask,
                      reinterpret_cast<const uint8_t*>(&bytes) + 4);
        }
      }
      return;
    }
    // Four-byte runs at a multiple of four never cross the plane's end.
    for (size_t i = 0; i < count; ++i, offset = (offset + 4) & kOffsetMask) {
      uint64_t glyph;
      std::memcpy(&glyph, font + 8 * codes[i], 8);
      const uint16_t second = (offset + kBandBytes) & kOffsetMask;
      for (int n = 0; n < 3; ++n) {
        const uint64_t bytes = (glyph & ink[n]) | (~glyph & paper[n]);
        const uint32_t top = static_cast<uint32_t>(bytes),
                       bottom = static_cast<uint32_t>(bytes >> 32);
        std::memcpy(planes[n] + offset, &top, 4);
        std::memcpy(planes[n] + second, &bottom, 4);
      }
    }
  }

 private:
  static bool Contiguous(uint16_t offset, uint16_t count) { return offset + count <= kPlaneBytes; }
  // Kept out of line so that the library's memset, not an inlined string instruction, fills
  // the text rows a scroll vacates.
  [[gnu::noinline]] static void FillPlaneRun(uint8_t* plane, uint16_t offset, uint16_t count,
                                             uint8_t value) {
    const uint16_t first = Contiguous(offset, count) ? count : kPlaneBytes - offset;
    std::memset(plane + offset, value, first);
    if (count > first) std::memset(plane, value, count - first);
  }
  // Four bytes in memory order from an offset a poked displayStart left unaligned.
  static void PutWrapping(uint8_t* plane, uint16_t offset, const uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) plane[(offset + i) & kOffsetMask] = bytes[i];
  }

  uint8_t* planes_[3];
};

}  // namespace basic
