// Integer sum, product, quotient and remainder.
#include "numeric/integer_arithmetic.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"

namespace basic {

// Sums and products are formed in 32 bits and narrowed when they fit, else recomputed from the
// operands in single precision; quotient and remainder check the divisor before dividing.
Number IntegerAdd(int16_t left, int16_t right) {
  const int32_t sum = int32_t{left} + right;
  if (sum >= INT16_MIN && sum <= INT16_MAX) return Number::Of(static_cast<int16_t>(sum));
  return Number::Of(SingleAdd(SingleFromInteger(left), SingleFromInteger(right)));
}

Number IntegerMultiply(int16_t left, int16_t right) {
  const int32_t product = int32_t{left} * right;
  if (product >= INT16_MIN && product <= INT16_MAX)
    return Number::Of(static_cast<int16_t>(product));
  // This result may be rounded: 32767 * 32767 = 1073676289 is odd and needs 30 bits, more than the
  // 24-bit mantissa holds.
  return Number::Of(SingleMultiply(SingleFromInteger(left), SingleFromInteger(right)));
}

template <typename Fail>
int16_t IntegerQuotient(int16_t left, int16_t right, Fail fail) {
  if (right == 0) [[unlikely]] {
    fail(ErrorCode::kDivisionByZero);
    return 0;
  }
  if (left == INT16_MIN && right == -1) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return 0;
  }
  return static_cast<int16_t>(left / right);
}
template int16_t IntegerQuotient(int16_t, int16_t, RaiseFailure);
template int16_t IntegerQuotient(int16_t, int16_t, NoteFailure);

template <typename Fail>
int16_t IntegerRemainder(int16_t left, int16_t right, Fail fail) {
  if (right == 0) [[unlikely]] {
    fail(ErrorCode::kDivisionByZero);
    return 0;
  }
  if (right == -1) return 0;  // also for -32768, whose quotient would overflow
  return static_cast<int16_t>(left % right);
}
template int16_t IntegerRemainder(int16_t, int16_t, RaiseFailure);
template int16_t IntegerRemainder(int16_t, int16_t, NoteFailure);

}  // namespace basic
