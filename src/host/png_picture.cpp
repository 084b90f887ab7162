// The PNG file of a picture, through libpng's simplified writing interface.
#include "host/png_picture.h"

#include <png.h>

#include <cstring>

#include "platform/graphics_planes.h"
#include "platform/machine.h"
#include "platform/screen_picture.h"

namespace basic {

bool WritePngPicture(const std::string& file, const std::vector<uint8_t>& colours, int width,
                     int height, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Matches the eight rows of kPictureColours; each pixel byte is an index into them and so must
  // be 0 to 7.
  image.colormap_entries = 8;
  // The row stride equals width because the rows are packed at one byte a pixel, top row first.
  if (png_image_write_to_file(&image, file.c_str(), 0, colours.data(), width, kPictureColours) ==
      0) {
    *error = "cannot write the picture " + file + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

namespace {

// The mode leaving to DOS sets (80 x 25 text).
constexpr uint8_t kDosTextMode = 2;

}  // namespace

// The machine keeps a pointer to this object until the destructor clears it, so the machine must
// outlive this object.
SessionPicture::SessionPicture(Machine& machine) : machine_(machine) {
  machine_.SetModeSetHost(this);
}

SessionPicture::~SessionPicture() { machine_.SetModeSetHost(nullptr); }

void SessionPicture::ModeSetting(uint8_t mode) {
  // The copy has to be taken here, before the mode change clears the screen. A further switch to
  // this mode replaces the copy kept earlier.
  if (mode == kDosTextMode) left_ = ScreenPicture(machine_.video(), machine_.memory());
}

bool SessionPicture::Save(const std::string& file, std::string* error) {
  // Without a kept copy the picture is read from the machine at the moment of the call, so Save
  // has to run before anything else alters the screen.
  return WritePngPicture(file, left_ ? *left_ : ScreenPicture(machine_.video(), machine_.memory()),
                         GraphicsPlanes::kWidth, GraphicsPlanes::kHeight, error);
}

}  // namespace basic
