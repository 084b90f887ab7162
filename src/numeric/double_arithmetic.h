// Double-precision arithmetic on the 56-bit mantissa extended by the GuardByte, with the
// rounding additions and the partial products the original routines leave out. Results that
// underflow are 0; overflow raises kOverflow, a zero divisor kDivisionByZero.
#pragma once

#include "numeric/number.h"

namespace basic {

Double DoubleAdd(Double left, Double right);
Double DoubleSubtract(Double left, Double right);
// 16-bit word partial products whose indices sum to 2 or less are not formed; rounds by
// adding 0x82 (0x84 after the normalising shift) at the guard level.
Double DoubleMultiply(Double left, Double right);
// Restoring division to 58 quotient bits, rounded like the multiply; 0 / anything is 0.
Double DoubleDivide(Double left, Double right);
// -1, 0 or 1 as left is less than, equal to or greater than right; -0 equals 0.
int DoubleCompare(Double left, Double right);
Double DoubleTimesTen(Double value);
Double DoubleDivideByTen(Double value);

constexpr Double DoubleNegate(Double value) { return Double{value.bits ^ Double::kSignBit}; }
constexpr Double DoubleAbs(Double value) { return Double{value.bits & ~Double::kSignBit}; }

}  // namespace basic
