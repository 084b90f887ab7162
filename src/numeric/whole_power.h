// The ^ operator's shortcut for small whole numbers: where the power routine is known to give
// the exact product, that product formed with host integers has the same bits.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/number.h"

namespace basic {

// The domain, checked against the power routine case by case in the unit tests: an integer
// or single base whose magnitude is a whole number up to kLargestWholePowerBase, an integer
// or single exponent that is a whole number 1..kLargestWholePowerExponent, and a power of the
// magnitude below kWholePowerBound, so that the product is exact in single precision.
inline constexpr uint32_t kLargestWholePowerBase = 4095;
inline constexpr uint32_t kLargestWholePowerExponent = 23;
inline constexpr uint64_t kWholePowerBound = uint64_t{1} << 24;

namespace whole_power_detail {

// The magnitude of a whole integer or single up to `largest`, or 0 for anything else (a
// fraction, a double, a value out of range).
inline uint32_t WholeMagnitude(Number value, uint32_t largest) {
  if (value.type == TypeCode::kInteger) {
    const int16_t integer = value.AsInteger();
    const uint32_t magnitude = static_cast<uint32_t>(integer < 0 ? -integer : integer);
    return magnitude <= largest ? magnitude : 0;
  }
  if (value.type != TypeCode::kSingle) return 0;
  const Single single = value.AsSingle();
  const int integer_bits = single.exponent() - 0x80;
  // At least 1, and no more bits than `largest` has.
  if (integer_bits < 1 || integer_bits > static_cast<int>(std::bit_width(largest))) return 0;
  const int fraction_bits = 24 - integer_bits;
  const uint32_t mantissa = single.mantissa();
  if (mantissa & ((uint32_t{1} << fraction_bits) - 1)) return 0;
  const uint32_t magnitude = mantissa >> fraction_bits;
  return magnitude <= largest ? magnitude : 0;
}

}  // namespace whole_power_detail

// The bits of base ^ exponent as the single the power routine gives, when the operands lie in
// the domain above; 0 otherwise (no power in the domain is zero). A negative base gives a
// negative power for an odd exponent, as the operator's sign rule does. A zero base or exponent
// lies outside the domain.
[[gnu::always_inline]] inline uint32_t ExactWholePowerBits(Number base, Number exponent) {
  const uint32_t magnitude = whole_power_detail::WholeMagnitude(base, kLargestWholePowerBase);
  if (magnitude == 0) return 0;
  const uint32_t count = whole_power_detail::WholeMagnitude(exponent, kLargestWholePowerExponent);
  if (count == 0 || exponent.IsNegative()) return 0;
  uint64_t power = magnitude;
  for (uint32_t step = 1; step < count; ++step) {
    power *= magnitude;
    if (power >= kWholePowerBound) return 0;
  }
  const bool negative = base.IsNegative() && (count & 1) != 0;
  const int width = std::bit_width(power);
  const uint32_t mantissa = static_cast<uint32_t>(power) << (24 - width);
  return static_cast<uint32_t>(0x80 + width) << 24 | (negative ? Single::kSignBit : 0) |
         (mantissa & Single::kMantissaMask);
}

}  // namespace basic
