// The 8 x 8 character font the video BIOS copies to the font segment at start-up: 256 codes,
// eight bytes each (top row first, bit 7 the leftmost pixel).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace basic {

constexpr size_t kFontBytes = 256 * 8;
extern const std::array<uint8_t, kFontBytes> kFont8x8;

}  // namespace basic
