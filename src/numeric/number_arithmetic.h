// The evaluator's arithmetic on tagged numbers: both operands are promoted to one type and
// the operation of that type is applied. Integers and singles, alone or mixed, take an inline
// path that does the same promotion without the general conversion.
#pragma once

#include "numeric/conversion.h"
#include "numeric/failure.h"
#include "numeric/integer_arithmetic.h"
#include "numeric/number.h"
#include "numeric/single_arithmetic.h"

namespace basic {

// The general paths, for any pair of numeric types. Promoting a numeric pair cannot fail, so
// only the operations themselves take a failure policy (numeric/failure.h).
template <typename Fail = RaiseFailure>
Number NumberAddPromoted(Number left, Number right, Fail fail = {});
template <typename Fail = RaiseFailure>
Number NumberMultiplyPromoted(Number left, Number right, Fail fail = {});
int NumberComparePromoted(Number left, Number right);

namespace number_detail {

// An integer or a single as a single; only for those two types.
inline Single AsSingleOperand(Number value) {
  return value.type == TypeCode::kSingle ? value.AsSingle() : SingleFromInteger(value.AsInteger());
}
// Both operands integers or singles, at least one a single: the pair promotes to single.
inline bool PromotesToSingle(Number left, Number right) {
  const auto narrow = [](Number value) {
    return value.type == TypeCode::kInteger || value.type == TypeCode::kSingle;
  };
  return narrow(left) && narrow(right) &&
         (left.type == TypeCode::kSingle || right.type == TypeCode::kSingle);
}

}  // namespace number_detail

template <typename Fail = RaiseFailure>
inline Number NumberAdd(Number left, Number right, Fail fail = {}) {
  if (left.type == TypeCode::kInteger && right.type == TypeCode::kInteger) {
    return IntegerAdd(left.AsInteger(), right.AsInteger());
  }
  if (number_detail::PromotesToSingle(left, right)) {
    return Number::Of(SingleAdd(number_detail::AsSingleOperand(left),
                                number_detail::AsSingleOperand(right), fail));
  }
  return NumberAddPromoted(left, right, fail);
}
// left + (-right): the right operand is negated as unary minus does.
Number NumberSubtract(Number left, Number right);
template <typename Fail = RaiseFailure>
inline Number NumberMultiply(Number left, Number right, Fail fail = {}) {
  if (left.type == TypeCode::kInteger && right.type == TypeCode::kInteger) {
    return IntegerMultiply(left.AsInteger(), right.AsInteger());
  }
  if (number_detail::PromotesToSingle(left, right)) {
    return Number::Of(SingleMultiply(number_detail::AsSingleOperand(left),
                                     number_detail::AsSingleOperand(right), fail));
  }
  return NumberMultiplyPromoted(left, right, fail);
}
// Never an integer result: two integers are divided as singles.
template <typename Fail = RaiseFailure>
Number NumberDivide(Number left, Number right, Fail fail = {});
// -1, 0 or 1 after promotion.
inline int NumberCompare(Number left, Number right) {
  if (left.type == TypeCode::kInteger && right.type == TypeCode::kInteger) {
    return left.AsInteger() < right.AsInteger() ? -1 : left.AsInteger() > right.AsInteger();
  }
  if (number_detail::PromotesToSingle(left, right)) {
    return SingleCompare(number_detail::AsSingleOperand(left),
                         number_detail::AsSingleOperand(right));
  }
  return NumberComparePromoted(left, right);
}
// Unary minus: an integer negated in 16 bits, except that -32768 becomes the single 32768;
// a float has its sign bit flipped.
Number NumberNegate(Number value);

}  // namespace basic
