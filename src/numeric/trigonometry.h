// SIN, COS, TAN and ATN in single and double precision, each step done with the arithmetic
// of the argument's own type. Arithmetic failures (kOverflow, kDivisionByZero) propagate.
#pragma once

#include "numeric/number.h"

namespace basic {

Single SingleSin(Single x);
Double DoubleSin(Double x);
Single SingleCos(Single x);
Double DoubleCos(Double x);
Single SingleTan(Single x);
Double DoubleTan(Double x);
// Single: a 10-term series, with (x - 1) / (x + 1) above one half. Double: reduction by a
// table of angles and a series evaluated in 64-bit fixed point.
Single SingleAtn(Single x);
Double DoubleAtn(Double x);

// For the evaluator: an integer argument is taken as a single; the result has the float type.
Number NumberSin(Number x);
Number NumberCos(Number x);
Number NumberTan(Number x);
Number NumberAtn(Number x);

}  // namespace basic
