// Single-precision add, multiply, divide, compare and the steps by ten, on a 32-bit working
// field: the 24 mantissa bits with the leading bit explicit, over an 8-bit extension byte.
#include "numeric/single_arithmetic.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "core/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {
namespace {

constexpr int kLargestExponent = 255;

Single Pack(uint32_t mantissa, int exponent, bool negative) {
  return Single{static_cast<uint32_t>(exponent) << 24 | (negative ? Single::kSignBit : 0) |
                (mantissa & Single::kMantissaMask)};
}

// Rounds a normalised working field (top bit set) and packs it. Bit 7 of the extension byte
// rounds the mantissa up; nothing below it counts, so exact halves round away from zero.
Single RoundAndPack(uint32_t field, int exponent, bool negative) {
  uint32_t mantissa = field >> 8;
  if (field & 0x80) {
    ++mantissa;
    if (mantissa == 0x1000000) {
      mantissa = 0x800000;
      ++exponent;
    }
  }
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Pack(mantissa, exponent, negative);
}

}  // namespace

Single SingleAdd(Single left, Single right) {
  if (right.IsZero()) return left;
  if (left.IsZero()) return right;
  // The operand with the larger exponent stays in the accumulator (the right operand wins a
  // tie) and gives the result its sign.
  Single larger = right;
  Single smaller = left;
  if (left.exponent() > right.exponent()) std::swap(larger, smaller);
  const int shift = larger.exponent() - smaller.exponent();
  if (shift >= 31) return larger;

  int exponent = larger.exponent();
  bool negative = larger.negative();
  const uint32_t big = larger.mantissa() << 8;
  const uint32_t small = (smaller.mantissa() << 8) >> shift;  // bits below the field are lost
  uint32_t field;
  if (larger.negative() == smaller.negative()) {
    const uint64_t sum = uint64_t{big} + small;
    field = static_cast<uint32_t>(sum);
    if (sum >> 32) {  // the carry enters at the top
      if (++exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
      field = static_cast<uint32_t>(sum >> 1);
    }
  } else {
    field = big - small;
    if (small > big) {  // only with equal exponents
      negative = !negative;
      field = small - big;
    }
    if (field == 0) return Single{};
    const int leading_zeros = std::countl_zero(field);
    exponent -= leading_zeros;
    if (exponent <= 0) return Single{};
    field <<= leading_zeros;
  }
  return RoundAndPack(field, exponent, negative);
}

Single SingleSubtract(Single left, Single right) { return SingleAdd(left, SingleNegate(right)); }

Single SingleMultiply(Single left, Single right) {
  if (left.IsZero() || right.IsZero()) return Single{};
  int exponent = left.exponent() + right.exponent() - 128;
  if (exponent <= 0) return Single{};
  // 256 is carried on: the normalising shift may still bring it back to 255.
  if (exponent > kLargestExponent + 1) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  const uint32_t a = left.mantissa();
  const uint32_t b = right.mantissa();
  const uint32_t a0 = a & 0xFF, a1 = a >> 8 & 0xFF, a2 = a >> 16;
  const uint32_t b0 = b & 0xFF, b1 = b >> 8 & 0xFF, b2 = b >> 16;
  // The upper 32 bits of the 48-bit product, without a0*b0, a0*b1 and a1*b0: every partial
  // product that is formed has a weight of at least 2^16, so the sum is exact from there up.
  uint32_t field = (a0 * b2 + a1 * b1 + a2 * b0) + ((a1 * b2 + a2 * b1) << 8) + ((a2 * b2) << 16);
  if (!(field & 0x80000000)) {
    field <<= 1;
    if (--exponent == 0) return Single{};
  }
  return RoundAndPack(field, exponent, negative);
}

Single SingleDivide(Single left, Single right) {
  if (left.IsZero()) return Single{};
  if (right.IsZero()) Raise(ErrorCode::kDivisionByZero);
  int exponent = left.exponent() - right.exponent() + 128;
  if (exponent <= 0) return Single{};
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  uint64_t dividend = left.mantissa();
  const uint64_t divisor = right.mantissa();
  if (dividend >= divisor) {
    if (++exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  } else {
    dividend <<= 1;
  }
  // 25 quotient bits of a restoring division, the first always 1; the last becomes bit 7 of
  // the extension byte. The remainder plays no part in the rounding.
  const uint64_t quotient = (dividend << 24) / divisor;
  return RoundAndPack(static_cast<uint32_t>(quotient << 7), exponent, negative);
}

int SingleCompare(Single left, Single right) {
  if (left.IsZero()) {
    if (right.IsZero()) return 0;
    return right.negative() ? 1 : -1;
  }
  if (left.negative() != right.negative()) return left.negative() ? -1 : 1;
  // Equal signs: the exponent byte, then the mantissa bytes from the top, which is the order
  // of the bits read as an unsigned number.
  if (left.bits == right.bits) return 0;
  const int magnitude_order = left.bits < right.bits ? -1 : 1;
  return left.negative() ? -magnitude_order : magnitude_order;
}

Single SingleTimesTen(Single value) {
  if (value.IsZero()) return value;
  const int quadrupled = value.exponent() + 2;
  if (quadrupled > kLargestExponent) Raise(ErrorCode::kOverflow);
  const Single four_times{(value.bits & 0x00FFFFFF) | static_cast<uint32_t>(quadrupled) << 24};
  const Single five_times = SingleAdd(four_times, value);
  const int doubled = five_times.exponent() + 1;
  if (doubled > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Single{(five_times.bits & 0x00FFFFFF) | static_cast<uint32_t>(doubled) << 24};
}

Single SingleDivideByTen(Single value) { return SingleDivide(value, kSingleTen); }

}  // namespace basic
