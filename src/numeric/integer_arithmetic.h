// Integer arithmetic: sums and products that overflow continue in single precision, and the
// integer quotient (\) and remainder (MOD).
#pragma once

#include <cstdint>

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

// The 16-bit sum, or on overflow the exact sum as a single: neither it nor the product fails.
Number IntegerAdd(int16_t left, int16_t right);
// The 16-bit product, or on overflow both operands converted to single and multiplied.
Number IntegerMultiply(int16_t left, int16_t right);
// Truncates toward zero. kDivisionByZero for a zero divisor; -32768 \ -1 is kOverflow.
template <typename Fail = RaiseFailure>
int16_t IntegerQuotient(int16_t left, int16_t right, Fail fail = {});
// Takes the sign of the dividend. kDivisionByZero for a zero divisor; -32768 MOD -1 is 0.
template <typename Fail = RaiseFailure>
int16_t IntegerRemainder(int16_t left, int16_t right, Fail fail = {});

}  // namespace basic
