// A whole-number single plus exactly 1.0 done on the host integers: for these values the
// bit-level single add is exact, so the sum has the bits the general add gives (the FOR loop's
// usual step, and K=K+1).
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

// The bits of 1.0 (00h 00h 00h 81h).
constexpr uint32_t kSingleOneBits = 0x81000000;

// The bits of `bits` + 1.0 when `bits` is a positive whole number below 2^24 (exponent byte
// 129..152, no bit below the units); false for every other value, which takes the general add.
// A whole number's units bit lies at 152 - exponent in the mantissa, so adding 1 there is the
// exact sum; a carry out of the mantissa's top lands on the sign bit, and moving it on into the
// exponent leaves the mantissa zero, which is the normalised 2^k.
inline bool IncrementWholeSingle(uint32_t bits, uint32_t& sum) {
  const uint32_t exponent = bits >> 24;
  if (exponent - 129 > 152 - 129 || (bits & Single::kSignBit) != 0) return false;
  const uint32_t unit = uint32_t{1} << (152 - exponent);
  if ((bits & (unit - 1)) != 0) return false;
  uint32_t result = bits + unit;
  if ((result & Single::kSignBit) != 0) result += Single::kSignBit;
  sum = result;
  return true;
}

}  // namespace basic
