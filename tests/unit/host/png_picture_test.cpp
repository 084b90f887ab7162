// The PNG file of a picture decoded again with libpng: its size, every pixel's colour, and a
// file that cannot be written reported as such.
#include "host/png_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace basic {
namespace {

// The eight colours by name: black, blue, green, cyan, red, magenta, yellow, white.
constexpr uint8_t kRgb[8][3] = {{0, 0, 0},   {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

class PngPictureTest : public ::testing::Test {
 protected:
  PngPictureTest()
      : file_(std::filesystem::temp_directory_path() /
              ("png_picture_test_" + std::to_string(getpid()) + ".png")) {}
  // Removing a file that was never made is no error, which the second test relies on.
  ~PngPictureTest() override { std::filesystem::remove(file_); }

  std::filesystem::path file_;
};

TEST_F(PngPictureTest, DecodesToTheSameColoursPixelByPixel) {
  constexpr int kWidth = 640, kHeight = 200;
  std::vector<uint8_t> colours(kWidth * kHeight);
  // Runs of three equal pixels, shifted by five colours per row: x = 9, y = 1 gives (3 + 5) % 8 =
  // 0. All eight colours occur and neighbouring rows differ, so a picture shifted by one row shows
  // up.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      colours[y * kWidth + x] = static_cast<uint8_t>((x / 3 + y * 5) % 8);
  std::string error;
  ASSERT_TRUE(WritePngPicture(file_.string(), colours, kWidth, kHeight, &error)) << error;

  png_image image;
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, file_.c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 200u);
  // Set before PNG_IMAGE_SIZE, which depends on the format: three bytes a pixel make 640 x 200 x 3
  // = 384000.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
  int differing = 0;
  // Mismatches are counted so that a broken picture gives one failure, not thousands.
  for (size_t i = 0; i < colours.size(); ++i)
    differing += std::memcmp(&rgb[3 * i], kRgb[colours[i]], 3) != 0;
  EXPECT_EQ(differing, 0);
}

TEST_F(PngPictureTest, AFileThatCannotBeWrittenIsReported) {
  const std::string file = (file_.parent_path() / "no such directory" / "picture.png").string();
  std::string error;
  // The 16 colours fit the 4 x 4 size, so the missing directory is what makes the call fail.
  EXPECT_FALSE(WritePngPicture(file, std::vector<uint8_t>(16), 4, 4, &error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace basic
