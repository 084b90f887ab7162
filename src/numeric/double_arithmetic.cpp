// Double-precision subtract, divide, compare and the steps by ten, on the same 64-bit working
// field as the inline add and multiply: the 56 mantissa bits over the GuardByte.
#include "numeric/double_arithmetic.h"

#include <cstdint>

#include "core/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {

using double_detail::kLargestExponent;
using double_detail::Pack;
using double_detail::Unpack;

Double DoubleSubtract(Double left, Double right) { return DoubleAdd(left, DoubleNegate(right)); }

namespace {

// The quotient of the 128-bit number high:low by the divisor, for high < divisor so that it
// fits in 64 bits: one hardware division where there is one, instead of the general
// 128-bit library routine.
uint64_t WideQuotient(uint64_t high, uint64_t low, uint64_t divisor) {
#if defined(__x86_64__)
  uint64_t quotient;
  uint64_t remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
  return quotient;
#else
  return static_cast<uint64_t>((static_cast<unsigned __int128>(high) << 64 | low) / divisor);
#endif
}

}  // namespace

namespace double_detail {

Unpacked Divide(Unpacked left, Unpacked right) {
  if (left.exponent == 0) return {};
  if (right.exponent == 0) Raise(ErrorCode::kDivisionByZero);
  int exponent = left.exponent - right.exponent + 128;
  if (exponent <= 0) return {};
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative != right.negative;

  // 58 quotient bits of a restoring division, placed at the top of the working field. The
  // exponent is raised first and taken back when the quotient's top bit is 0. The fields
  // both carry a zero GuardByte, so their quotient is that of the mantissas.
  ++exponent;
  const uint64_t quotient = WideQuotient(left.field >> 7, left.field << 57, right.field);
  uint64_t field = quotient << 6;
  bool shifted = false;
  if (!(field & kTopBit)) {
    field <<= 1;
    shifted = true;
    --exponent;
  }
  return AddRounding(field, shifted, exponent, negative);
}

}  // namespace double_detail

Double DoubleDivide(Double left, Double right) {
  return Pack(double_detail::Divide(Unpack(left), Unpack(right)));
}

int DoubleCompare(Double left, Double right) {
  if (left.IsZero()) {
    if (right.IsZero()) return 0;
    return right.negative() ? 1 : -1;
  }
  if (left.negative() != right.negative()) return left.negative() ? -1 : 1;
  if (left.bits == right.bits) return 0;
  const int magnitude_order = left.bits < right.bits ? -1 : 1;
  return left.negative() ? -magnitude_order : magnitude_order;
}

Double DoubleTimesTen(Double value) {
  if (value.IsZero()) return value;
  constexpr uint64_t kBelowExponent = (uint64_t{1} << 56) - 1;
  const int quadrupled = value.exponent() + 2;
  if (quadrupled > kLargestExponent) Raise(ErrorCode::kOverflow);
  const Double four_times{(value.bits & kBelowExponent) | static_cast<uint64_t>(quadrupled) << 56};
  const Double five_times = DoubleAdd(four_times, value);
  const int doubled = five_times.exponent() + 1;
  if (doubled > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Double{(five_times.bits & kBelowExponent) | static_cast<uint64_t>(doubled) << 56};
}

Double DoubleDivideByTen(Double value) { return DoubleDivide(value, kDoubleTen); }

}  // namespace basic
