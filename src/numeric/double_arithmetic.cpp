// Double-precision subtract, divide, compare and the steps by ten, on the same 64-bit working
// field as the inline add and multiply: the 56 mantissa bits over the GuardByte.
#include "numeric/double_arithmetic.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {

using double_detail::kLargestExponent;
using double_detail::Pack;
using double_detail::Unpack;

Double DoubleSubtract(Double left, Double right) { return DoubleAdd(left, DoubleNegate(right)); }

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
