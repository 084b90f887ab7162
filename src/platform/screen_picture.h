// The whole 640 x 200 picture of the three planes (text and graphics) as colour numbers, for
// front-ends that show or save it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory.h"
#include "platform/video_bios.h"

namespace basic {

// Colour numbers 0..7 of every pixel, row by row from the top-left one, read through the
// current displayStart after the text still waiting for its glyphs is drawn. No cursor.
std::vector<uint8_t> ScreenPicture(VideoBios& video, Memory& memory);

}  // namespace basic
