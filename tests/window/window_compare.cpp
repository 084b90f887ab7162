// Compares a dump of the window (xwd, 24 or 32 bits a pixel) with the 640 x 200 picture of the
// planes (a PNG): the picture must fill the window at a whole-number scale, each machine pixel
// twice as tall as wide, centred on black. With --cursor the only difference allowed, and
// required, is one cursor: scan lines 6 and 7 of one 8 x 8 cell, whose place is printed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../pictures/png_read.h"

namespace {

// The height counts machine pixels, each two window pixels tall at scale 1, so the smallest window
// that passes is 640 x 400.
constexpr unsigned kWidth = 640, kHeight = 200, kCell = 8;

// A picture as 0xRRGGBB words, row by row.
struct Pixels {
  unsigned width = 0, height = 0;
  std::vector<uint32_t> rgb;
  // No range check: the caller keeps x below width and y below height.
  uint32_t At(unsigned x, unsigned y) const { return rgb[y * width + x]; }
};

std::optional<Pixels> DecodePng(const char* file) {
  const std::optional<Picture> picture = Decode(file);
  if (!picture) return std::nullopt;
  Pixels pixels{picture->width, picture->height, {}};
  // Three bytes make one pixel; an incomplete group at the end is left out.
  for (size_t i = 0; i + 2 < picture->rgb.size(); i += 3) {
    pixels.rgb.push_back(uint32_t{picture->rgb[i]} << 16 | uint32_t{picture->rgb[i + 1]} << 8 |
                         picture->rgb[i + 2]);
  }
  return pixels;
}

uint32_t BigEndian32(const std::string& data, size_t at) {
  uint32_t value = 0;
  // The cast keeps bytes of 0x80 and above from being sign-extended over the bits already gathered
  // where char is signed.
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(data[at + i]);
  return value;
}

// The header fields of an xwd dump used here, by their index among its 32-bit words.
enum XwdField {
  kHeaderSize = 0,
  kFormat = 2,
  kPixmapWidth = 4,
  kPixmapHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  // The highest index read: word 19 ends at byte 80, inside the 100 bytes DecodeXwd requires
  // first.
  kColourCount = 19
};
constexpr uint32_t kZPixmap = 2;
constexpr size_t kXwdColourSize = 12;

int Shift(uint32_t mask) {
  // Counts the zero bits below the mask, so 0xFF0000 gives 16; a zero mask gives 0 instead of
  // looping for ever.
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return shift;
}

std::optional<Pixels> DecodeXwd(const char* file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Header words are read big-endian whatever kByteOrder says; that field governs the pixel data
  // only.
  auto field = [&data](int index) { return BigEndian32(data, 4 * index); };
  // The size test must come first, since it guards the field reads after it. A file that cannot be
  // opened gives empty data and ends here too.
  if (data.size() < 100 || field(kFormat) != kZPixmap ||
      (field(kBitsPerPixel) != 32 && field(kBitsPerPixel) != 24)) {
    std::fprintf(stderr, "%s: not a 24- or 32-bit ZPixmap xwd dump\n", file);
    return std::nullopt;
  }
  Pixels picture{field(kPixmapWidth), field(kPixmapHeight), {}};
  const size_t pixel_bytes = field(kBitsPerPixel) / 8, line = field(kBytesPerLine);
  // The colour table lies between the header and the pixels and has to be skipped.
  const size_t start = field(kHeaderSize) + field(kColourCount) * kXwdColourSize;
  if (data.size() < start + line * picture.height) {
    std::fprintf(stderr, "%s: the dump is cut short\n", file);
    return std::nullopt;
  }
  const uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
  const bool most_significant_first = field(kByteOrder) != 0;
  for (unsigned y = 0; y < picture.height; ++y) {
    for (unsigned x = 0; x < picture.width; ++x) {
      // Rows are stepped by the dump's own line length, which may include padding after the last
      // pixel.
      const size_t at = start + y * line + x * pixel_bytes;
      uint32_t value = 0;
      for (size_t i = 0; i < pixel_bytes; ++i) {
        const auto byte = static_cast<uint8_t>(data[at + i]);
        // The bytes 12 34 56 of a 24-bit pixel give 0x123456 with the most significant first,
        // 0x563412 otherwise.
        value |= most_significant_first ? uint32_t{byte} << (8 * (pixel_bytes - 1 - i))
                                        : uint32_t{byte} << (8 * i);
      }
      uint32_t rgb = 0;
      // Each channel is moved down to bit 0 and appended in red, green, blue order, so the result
      // compares directly with the PNG's words. Bits outside the masks, such as a fourth byte,
      // drop out.
      for (uint32_t mask : masks) rgb = rgb << 8 | ((value & mask) >> Shift(mask) & 0xFF);
      picture.rgb.push_back(rgb);
    }
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cursor = argc == 4 && std::strcmp(argv[3], "--cursor") == 0;
  // Exit status 2 means no comparison was made, 1 a mismatch, 0 the expected picture.
  if (argc != 3 && !cursor) {
    std::fprintf(stderr, "usage: window_compare PICTURE.png WINDOW.xwd [--cursor]\n");
    return 2;
  }
  const std::optional<Pixels> planes = DecodePng(argv[1]), window = DecodeXwd(argv[2]);
  if (!planes || !window) return 2;
  if (planes->width != kWidth || planes->height != kHeight) {
    std::printf("the picture is %ux%u, not %ux%u\n", planes->width, planes->height, kWidth,
                kHeight);
    return 1;
  }
  // Whole-number division: a 1300 x 900 window gives min(2, 2) = 2, hence left 10 and top 50
  // below.
  const unsigned scale = std::min(window->width / kWidth, window->height / (2 * kHeight));
  if (scale == 0) {
    std::printf("the window is %ux%u, smaller than %ux%u\n", window->width, window->height, kWidth,
                2 * kHeight);
    return 1;
  }
  const unsigned left = (window->width - kWidth * scale) / 2;
  const unsigned top = (window->height - 2 * kHeight * scale) / 2;
  std::printf("window %ux%u, scale %u, picture at (%u,%u)\n", window->width, window->height, scale,
              left, top);
  // The machine pixels whose window pixels differ, each counted once.
  std::vector<bool> differs(kWidth * kHeight);
  unsigned differing = 0, border = 0;
  for (unsigned y = 0; y < window->height; ++y) {
    for (unsigned x = 0; x < window->width; ++x) {
      const bool inside =
          x >= left && x < left + kWidth * scale && y >= top && y < top + 2 * kHeight * scale;
      if (!inside) {
        if (window->At(x, y) != 0 && ++border <= 5)
          std::printf("border pixel (%u,%u) not black\n", x, y);
        continue;
      }
      // At scale 2 with top 50, window row 57 belongs to machine row 7 / 4 = 1.
      const unsigned px = (x - left) / scale, py = (y - top) / (2 * scale);
      if (window->At(x, y) == planes->At(px, py)) continue;
      if (!differs[py * kWidth + px]) {
        differs[py * kWidth + px] = true;
        // The count must rise before the cursor test, because the cursor check below relies on it.
        if (++differing <= 10 && !cursor) {
          std::printf("pixel (%u,%u): %06x, expected %06x\n", px, py, window->At(x, y),
                      planes->At(px, py));
        }
      }
    }
  }
  // A stained border fails the comparison with --cursor as well.
  if (border > 0) return 1;
  if (!cursor) {
    if (differing > 0) std::printf("%u pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
  }
  // One cursor: the 16 pixels of scan lines 6 and 7 of one cell, and nothing else.
  for (unsigned i = 0; i < kWidth * kHeight; ++i) {
    if (!differs[i]) continue;
    const unsigned row = i / kWidth / kCell, column = i % kWidth / kCell;
    bool cell_is_cursor = differing == 2 * kCell;
    for (unsigned line = 0; line < 2 && cell_is_cursor; ++line) {
      for (unsigned dx = 0; dx < kCell; ++dx) {
        cell_is_cursor =
            cell_is_cursor && differs[(row * kCell + 6 + line) * kWidth + column * kCell + dx];
      }
    }
    // The first differing pixel settles the answer, as a second cell could only mean failure.
    if (!cell_is_cursor) break;
    std::printf("cursor at row %u column %u\n", row + 1, column + 1);
    return 0;
  }
  // Also reached when nothing differs, since the cursor is required.
  std::printf("%u pixels differ, not one cursor\n", differing);
  return 1;
}
