// Single-precision subtract, divide and the steps by ten, on the same 32-bit working field as
// the inline add and multiply: the 24 mantissa bits with the leading bit explicit.
#include "numeric/single_arithmetic.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {

using single_detail::kLargestExponent;
using single_detail::RoundAndPack;

Single SingleSubtract(Single left, Single right) { return SingleAdd(left, SingleNegate(right)); }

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
  // the extension byte. The remainder plays no part in the rounding. A divisor that is a
  // power of two (mantissa 800000h) divides by a shift: the same quotient without the divide.
  const uint64_t quotient =
      divisor == Single::kLeadingBit ? dividend << 1 : (dividend << 24) / divisor;
  return RoundAndPack(static_cast<uint32_t>(quotient << 7), exponent, negative);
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
