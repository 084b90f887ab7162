// Digits of a 16-bit value without leading zeros: decimal (unsigned), hexadecimal (upper case)
// and octal, for HEX$, OCT$, the listing of &H / &O constants and line numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace basic {

struct WordDigits {
  std::array<uint8_t, 8> bytes{};
  uint8_t length = 0;

  std::span<const uint8_t> Text() const { return {bytes.data(), length}; }
};

// 0 gives the single digit 0.
WordDigits DecimalWordDigits(uint16_t value);
WordDigits HexWordDigits(uint16_t value);
WordDigits OctalWordDigits(uint16_t value);

}  // namespace basic
