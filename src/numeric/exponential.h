// LOG, EXP and the power routine behind ^. EXP and the power are computed in double
// precision whatever the argument's type and rounded back to single for single operands.
#pragma once

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

// kIllegalFunctionCall for x <= 0.
Single SingleLog(Single x);
Double DoubleLog(Double x);
// kOverflow above the range; 0 below it.
Single SingleExp(Single x);
Double DoubleExp(Double x);
// x ^ y for x > 0 as EXP(y * LOG(x)) in double precision (no check of x).
template <typename Fail>
Single SinglePowerOfPositive(Single x, Single y, Fail fail);
inline Single SinglePowerOfPositive(Single x, Single y) {
  return SinglePowerOfPositive(x, y, RaiseFailure{});
}
template <typename Fail>
Double DoublePowerOfPositive(Double x, Double y, Fail fail);
inline Double DoublePowerOfPositive(Double x, Double y) {
  return DoublePowerOfPositive(x, y, RaiseFailure{});
}

// For the evaluator: an integer argument is taken as a single.
template <typename Fail>
Number NumberLog(Number x, Fail fail);
inline Number NumberLog(Number x) { return NumberLog(x, RaiseFailure{}); }
template <typename Fail>
Number NumberExp(Number x, Fail fail);
inline Number NumberExp(Number x) { return NumberExp(x, RaiseFailure{}); }

// The ^ operator: y = 0 gives the integer 1, 0 ^ y is the integer 0 for y > 0 and
// kIllegalFunctionCall for y < 0; integers are taken as singles and mixed types promoted; a
// negative base needs a whole exponent (else kIllegalFunctionCall) and the result is negated
// for an odd one.
template <typename Fail = RaiseFailure>
Number NumberPower(Number base, Number exponent, Fail fail = {});

// LOG, EXP and the power with their failure noted in the result (numeric/failure.h).
Number SingleLogNoted(Single x);
Number SingleExpNoted(Single x);
Number NumberPowerNoted(Number base, Number exponent);

}  // namespace basic
