// Single-precision subtract, divide and the steps by ten, on the same 32-bit working field as
// the inline add and multiply: the 24 mantissa bits with the leading bit explicit.
#include "numeric/single_arithmetic.h"

#include <cstdint>

#include "core/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {

using single_detail::kLargestExponent;

Single SingleSubtract(Single left, Single right) { return SingleAdd(left, SingleNegate(right)); }

Single SingleDivide(Single left, Single right) {
  return single_detail::Pack(
      single_detail::Divide(single_detail::Unpack(left), single_detail::Unpack(right)));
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
