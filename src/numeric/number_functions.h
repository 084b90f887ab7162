// INT, FIX, ABS and SGN on values of every numeric type.
#pragma once

#include "numeric/number.h"

namespace basic {

// INT: the largest whole number not above the value, in its own type. Fraction bits are
// cleared and a negative value with a fraction gets one unit more magnitude.
Single SingleInt(Single value);
Double DoubleInt(Double value);
Number NumberInt(Number value);

// FIX: truncation toward zero, in the value's type.
Single SingleFix(Single value);
Double DoubleFix(Double value);
Number NumberFix(Number value);

// ABS: a negative value negated as unary minus does (-32768 becomes the single 32768).
Number NumberAbs(Number value);
// SGN: the integer -1, 0 or 1.
int16_t NumberSgn(Number value);

}  // namespace basic
