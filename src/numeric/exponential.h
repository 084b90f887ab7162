// LOG, EXP and the power routine behind ^. EXP and the power are computed in double
// precision whatever the argument's type and rounded back to single for single operands.
#pragma once

#include "numeric/number.h"

namespace basic {

// kIllegalFunctionCall for x <= 0.
Single SingleLog(Single x);
Double DoubleLog(Double x);
// kOverflow above the range; 0 below it.
Single SingleExp(Single x);
Double DoubleExp(Double x);
// x ^ y for x > 0 as EXP(y * LOG(x)) in double precision (no check of x).
Single SinglePowerOfPositive(Single x, Single y);
Double DoublePowerOfPositive(Double x, Double y);

// For the evaluator: an integer argument is taken as a single.
Number NumberLog(Number x);
Number NumberExp(Number x);

// The ^ operator: y = 0 gives the integer 1, 0 ^ y is the integer 0 for y > 0 and
// kIllegalFunctionCall for y < 0; integers are taken as singles and mixed types promoted; a
// negative base needs a whole exponent (else kIllegalFunctionCall) and the result is negated
// for an odd one.
Number NumberPower(Number base, Number exponent);

}  // namespace basic
