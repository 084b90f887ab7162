// Writing numbers as text (PRINT, STR$, WRITE, the listing, the free-bytes report) and the
// decimal digit generator that PRINT USING lays out in its fields.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "numeric/number.h"

namespace basic {

// With kOn the text begins with a blank or '-'; with kOff a leading blank is dropped.
enum class SignBlank : bool { kOff = false, kOn = true };

struct NumberText {
  // The text, then one blank that is not counted in `length` (PRINT writes it, WRITE not).
  std::array<uint8_t, 32> bytes{};
  uint8_t length = 0;
  // The character the listing appends so that the constant reads back with its type: '!' for
  // a single showing neither point nor exponent, '#' for a double without exponent, else 0.
  uint8_t listing_suffix = 0;

  std::span<const uint8_t> Text() const { return {bytes.data(), length}; }
  std::span<const uint8_t> TextWithBlank() const { return {bytes.data(), length + 1u}; }
};

// Integers in decimal; singles with 6 and doubles with 16 significant digits, in fixed
// notation when that fits and otherwise as 1.23457E+06 / 2.5D+20. Never fails.
NumberText FormatNumber(Number value, SignBlank sign_blank);

// The rounded significant digits of a value, as FormatNumber finds them: the magnitude is
// 0.d1d2...dn x 10^point_position. n is 6 for a single (an integer is taken as a single) and 16
// for a double. Zero gives n zero digits and point_position 0.
struct DecimalDigits {
  std::array<uint8_t, 16> digits{};  // ASCII '0'..'9'
  uint8_t count = 0;
  int point_position = 0;  // digits before the decimal point; 0 or less below 1
  bool negative = false;
  bool zero = false;
};
DecimalDigits DecimalDigitsOf(Number value);

}  // namespace basic
