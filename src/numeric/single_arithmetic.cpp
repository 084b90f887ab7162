// Single-precision subtract, divide and the steps by ten, on the same 32-bit working field as
// the inline add and multiply: the 24 mantissa bits with the leading bit explicit.
#include "numeric/single_arithmetic.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/float_constants.h"

namespace basic {

using single_detail::kLargestExponent;
using single_detail::RoundAndPack;

// Negating a zero right operand only sets its sign bit, and SingleAdd then returns left untouched.
template <typename Fail>
Single SingleSubtract(Single left, Single right, Fail fail) {
  return SingleAdd(left, SingleNegate(right), fail);
}
template Single SingleSubtract(Single, Single, RaiseFailure);
template Single SingleSubtract(Single, Single, NoteFailure);

Single SingleDivide(Single left, Single right) { return SingleDivide(left, right, RaiseFailure{}); }

// Quadrupling and doubling only change the exponent byte, so the addition is the one step that
// rounds. For 3 the exponent goes from 0x82 to 0x84 (12), adding 3 gives 15, and one more doubles
// it to 30.
template <typename Fail>
Single SingleTimesTen(Single value, Fail fail) {
  // Zero is marked by its exponent byte, so adding 2 to it would make a nonzero number.
  if (value.IsZero()) return value;
  const int quadrupled = value.exponent() + 2;
  if (quadrupled > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const Single four_times{(value.bits & 0x00FFFFFF) | static_cast<uint32_t>(quadrupled) << 24};
  const Single five_times = SingleAdd(four_times, value, fail);
  const int doubled = five_times.exponent() + 1;
  // A sum that still fits can pass the largest exponent when doubled, hence a second test.
  if (doubled > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return Single{(five_times.bits & 0x00FFFFFF) | static_cast<uint32_t>(doubled) << 24};
}

template Single SingleTimesTen(Single, RaiseFailure);
template Single SingleTimesTen(Single, NoteFailure);

// Ten has exponent byte 0x84, so a value whose byte is 4 or less underflows to 0 without a call to
// fail.
template <typename Fail>
Single SingleDivideByTen(Single value, Fail fail) {
  return SingleDivide(value, kSingleTen, fail);
}
template Single SingleDivideByTen(Single, RaiseFailure);
template Single SingleDivideByTen(Single, NoteFailure);

}  // namespace basic
