// Single-precision arithmetic done by hand on the 24-bit mantissa with an 8-bit extension byte
// and no sticky bit, exactly as the interpreter has always rounded. Results that underflow are
// 0; overflow raises kOverflow, a zero divisor kDivisionByZero.
#pragma once

#include "numeric/number.h"

namespace basic {

Single SingleAdd(Single left, Single right);
Single SingleSubtract(Single left, Single right);
// The three lowest byte partial products are left out, as in the original routine.
Single SingleMultiply(Single left, Single right);
// Restoring division to 25 quotient bits; 0 / anything (even 0) is 0.
Single SingleDivide(Single left, Single right);
// -1, 0 or 1 as left is less than, equal to or greater than right; -0 equals 0.
int SingleCompare(Single left, Single right);
// 4x + x, then doubled: the step number conversion scales by.
Single SingleTimesTen(Single value);
Single SingleDivideByTen(Single value);

// Flips the sign bit (zero included).
constexpr Single SingleNegate(Single value) { return Single{value.bits ^ Single::kSignBit}; }
constexpr Single SingleAbs(Single value) { return Single{value.bits & ~Single::kSignBit}; }

}  // namespace basic
