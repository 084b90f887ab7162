// Compares two PNG files pixel by pixel after decoding both to red, green and blue bytes; prints
// the size mismatch or the differing pixels (the first few and their count) and fails on any.
#include <cstdio>
#include <cstring>
#include <optional>

#include "png_read.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_compare EXPECTED ACTUAL\n");
    return 2;
  }
  const std::optional<Picture> expected = Decode(argv[1]), actual = Decode(argv[2]);
  if (!expected || !actual) return 2;
  if (expected->width != actual->width || expected->height != actual->height) {
    std::printf("size %ux%u, expected %ux%u\n", actual->width, actual->height, expected->width,
                expected->height);
    return 1;
  }
  unsigned differing = 0;
  for (unsigned y = 0; y < expected->height; ++y) {
    for (unsigned x = 0; x < expected->width; ++x) {
      const unsigned char* want = &expected->rgb[3 * (y * expected->width + x)];
      const unsigned char* got = &actual->rgb[3 * (y * actual->width + x)];
      if (std::memcmp(want, got, 3) == 0) continue;
      if (++differing <= 10) {
        std::printf("pixel (%u,%u): %02x%02x%02x, expected %02x%02x%02x\n", x, y, got[0], got[1],
                    got[2], want[0], want[1], want[2]);
      }
    }
  }
  if (differing > 0) std::printf("%u pixels differ\n", differing);
  return differing == 0 ? 0 : 1;
}
