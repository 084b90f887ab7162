// A PNG file decoded to red, green and blue bytes with libpng's simplified reading interface,
// for the checks that compare pictures.
#pragma once

#include <png.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;  // three bytes a pixel, row by row
};

// The picture in `file`, or nothing (with the reason on stderr) when it cannot be read.
inline std::optional<Picture> Decode(const char* file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file) == 0) {
    std::fprintf(stderr, "%s: %s\n", file, image.message);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "%s: %s\n", file, image.message);
    return std::nullopt;
  }
  return picture;
}
