// SIN, COS, TAN and ATN in single and double precision, each step done with the arithmetic
// of the argument's own type. Arithmetic failures (kOverflow, kDivisionByZero) go to the
// caller's failure policy (numeric/failure.h).
#pragma once

#include "numeric/failure.h"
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
template <typename Fail>
Single SingleAtn(Single x, Fail fail);
inline Single SingleAtn(Single x) { return SingleAtn(x, RaiseFailure{}); }
template <typename Fail>
Double DoubleAtn(Double x, Fail fail);
inline Double DoubleAtn(Double x) { return DoubleAtn(x, RaiseFailure{}); }

// The single functions with their failure noted in the result (numeric/failure.h).
Number SingleSinNoted(Single x);
Number SingleCosNoted(Single x);
Number SingleTanNoted(Single x);
Number SingleAtnNoted(Single x);

// For the evaluator: an integer argument is taken as a single; the result has the float type.
template <typename Fail>
Number NumberSin(Number x, Fail fail);
inline Number NumberSin(Number x) { return NumberSin(x, RaiseFailure{}); }
template <typename Fail>
Number NumberCos(Number x, Fail fail);
inline Number NumberCos(Number x) { return NumberCos(x, RaiseFailure{}); }
template <typename Fail>
Number NumberTan(Number x, Fail fail);
inline Number NumberTan(Number x) { return NumberTan(x, RaiseFailure{}); }
template <typename Fail>
Number NumberAtn(Number x, Fail fail);
inline Number NumberAtn(Number x) { return NumberAtn(x, RaiseFailure{}); }

}  // namespace basic
