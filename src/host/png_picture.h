// The screen picture saved as a PNG file (--png), 640 x 200 with one pixel for each of the
// machine's pixels, in its eight colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_interfaces.h"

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

// The picture a session ends with: the screen as the program left it. Leaving to DOS (SYSTEM,
// a failed start-up) resets the screen to the DOS text mode; the picture is then the one just
// before that reset, otherwise the screen when the session ends.
class SessionPicture : public ModeSetHost {
 public:
  explicit SessionPicture(Machine& machine);
  ~SessionPicture() override;
  SessionPicture(const SessionPicture&) = delete;
  SessionPicture& operator=(const SessionPicture&) = delete;

  void ModeSetting(uint8_t mode) override;
  // Writes the picture (WritePngPicture).
  bool Save(const std::string& file, std::string* error);

 private:
  Machine& machine_;
  std::optional<std::vector<uint8_t>> left_;  // the screen a reset for DOS cleared
};

}  // namespace basic
