// The evaluator's arithmetic on tagged numbers: both operands are promoted to one type and
// the operation of that type is applied.
#pragma once

#include "numeric/number.h"

namespace basic {

Number NumberAdd(Number left, Number right);
// left + (-right): the right operand is negated as unary minus does.
Number NumberSubtract(Number left, Number right);
Number NumberMultiply(Number left, Number right);
// Never an integer result: two integers are divided as singles.
Number NumberDivide(Number left, Number right);
// -1, 0 or 1 after promotion.
int NumberCompare(Number left, Number right);
// Unary minus: an integer negated in 16 bits, except that -32768 becomes the single 32768;
// a float has its sign bit flipped.
Number NumberNegate(Number value);

}  // namespace basic
