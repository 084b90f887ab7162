// The screen picture saved as a PNG file (--png), 640 x 200 with one pixel for each of the
// machine's pixels, in its eight colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace basic {

class Machine;

// The colours of colour numbers 0..7 (bit 0 blue, bit 1 green, bit 2 red), as red, green and
// blue bytes.
inline constexpr uint8_t kPictureColours[8][3] = {{0, 0, 0},     {0, 0, 255},    {0, 255, 0},
                                                  {0, 255, 255}, {255, 0, 0},    {255, 0, 255},
                                                  {255, 255, 0}, {255, 255, 255}};

// Writes `colours` (colour numbers of a width x height picture, row by row) to `file` as an
// indexed PNG; returns false with the reason in `error` when the file cannot be written.
bool WritePngPicture(const std::string& file, const std::vector<uint8_t>& colours, int width,
                     int height, std::string* error);
// The machine's screen picture (ScreenPicture) written by WritePngPicture.
bool SaveScreenPicture(Machine& machine, const std::string& file, std::string* error);

}  // namespace basic
