// A FOR loop's single-precision step by 1.0 on a whole-number loop variable, and the limit test
// after it, done on the host integers: for these values the bit-level single add is exact and
// the comparison reduces to one unsigned test, so both give the bits the general path gives.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

// The bits of a step of 1.0 (00h 00h 00h 81h).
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

// The termination test of a positive non-zero single against `limit`, ordered as SingleCompare
// orders them: a limit with its sign bit set is below it (negative, or a zero with the sign
// set); otherwise two non-negative singles compare as their bits read as unsigned numbers.
// Equal goes on; a positive step ends above the limit, a negative one below it.
inline bool PassedLimitFromPositive(uint32_t positive, uint32_t limit, bool negative_step) {
  const bool limit_below = (limit & Single::kSignBit) != 0;
  if (!negative_step) [[likely]] {
    if (limit_below) return true;
    return positive > limit;
  }
  return !limit_below && positive < limit;
}

}  // namespace basic
