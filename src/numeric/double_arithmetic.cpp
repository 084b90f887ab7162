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

template <typename Fail>
Double DoubleSubtract(Double left, Double right, Fail fail) {
  // Flipping the sign bit leaves a zero a zero, so the zero shortcuts of DoubleAdd still apply: 0
  // - x comes back as x negated, unrounded.
  return DoubleAdd(left, DoubleNegate(right), fail);
}
// The template body is visible only here, so a further failure policy needs its own instantiation.
template Double DoubleSubtract(Double, Double, RaiseFailure);
template Double DoubleSubtract(Double, Double, NoteFailure);

template <typename Fail>
Double DoubleDivide(Double left, Double right, Fail fail) {
  // Divide tests the dividend first, so 0 / 0 gives 0 without calling fail.
  return Pack(double_detail::Divide(Unpack(left), Unpack(right), fail));
}
template Double DoubleDivide(Double, Double, RaiseFailure);
template Double DoubleDivide(Double, Double, NoteFailure);

int DoubleCompare(Double left, Double right) {
  if (left.IsZero()) {
    if (right.IsZero()) return 0;
    return right.negative() ? 1 : -1;
  }
  if (left.negative() != right.negative()) return left.negative() ? -1 : 1;
  if (left.bits == right.bits) return 0;
  // With equal signs the bits order by magnitude, since the exponent byte sits above the mantissa;
  // a zero on the right has exponent 0 and sorts lowest.
  const int magnitude_order = left.bits < right.bits ? -1 : 1;
  return left.negative() ? -magnitude_order : magnitude_order;
}

template <typename Fail>
Double DoubleTimesTen(Double value, Fail fail) {
  // Raising the exponent of a zero would turn it into a non-zero number.
  if (value.IsZero()) return value;
  constexpr uint64_t kBelowExponent = (uint64_t{1} << 56) - 1;
  const int quadrupled = value.exponent() + 2;
  if (quadrupled > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const Double four_times{(value.bits & kBelowExponent) | static_cast<uint64_t>(quadrupled) << 56};
  // 10x is formed as 2(4x + x), so only this add rounds: for 3, 12 + 3 = 15, then 30.
  const Double five_times = DoubleAdd(four_times, value, fail);
  const int doubled = five_times.exponent() + 1;
  if (doubled > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return Double{(five_times.bits & kBelowExponent) | static_cast<uint64_t>(doubled) << 56};
}

template Double DoubleTimesTen(Double, RaiseFailure);
template Double DoubleTimesTen(Double, NoteFailure);

template <typename Fail>
Double DoubleDivideByTen(Double value, Fail fail) {
  // The quotient is 0 for exponent bytes up to 4, as ten's own is 0x84.
  return DoubleDivide(value, kDoubleTen, fail);
}
template Double DoubleDivideByTen(Double, RaiseFailure);
template Double DoubleDivideByTen(Double, NoteFailure);

}  // namespace basic
