// INT, FIX, ABS and SGN on values of every numeric type.
#pragma once

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

// INT: the largest whole number not above the value, in its own type. Fraction bits are
// cleared and a negative value with a fraction gets one unit more magnitude.
template <typename Fail>
Single SingleInt(Single value, Fail fail);
inline Single SingleInt(Single value) { return SingleInt(value, RaiseFailure{}); }
template <typename Fail>
Double DoubleInt(Double value, Fail fail);
inline Double DoubleInt(Double value) { return DoubleInt(value, RaiseFailure{}); }
template <typename Fail>
Number NumberInt(Number value, Fail fail);
inline Number NumberInt(Number value) { return NumberInt(value, RaiseFailure{}); }

// FIX: truncation toward zero, in the value's type.
Single SingleFix(Single value);
Double DoubleFix(Double value);
Number NumberFix(Number value);

// ABS: a negative value negated as unary minus does (-32768 becomes the single 32768).
Number NumberAbs(Number value);
// SGN: the integer -1, 0 or 1.
int16_t NumberSgn(Number value);

}  // namespace basic
