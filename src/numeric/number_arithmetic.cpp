// Promoted arithmetic on tagged numbers.
#include "numeric/number_arithmetic.h"

#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/integer_arithmetic.h"
#include "numeric/single_arithmetic.h"

namespace basic {

template <typename Fail>
Number NumberAddPromoted(Number left, Number right, Fail fail) {
  switch (PromotePair(left, right)) {
    case TypeCode::kInteger:
      return IntegerAdd(left.AsInteger(), right.AsInteger());
    case TypeCode::kSingle:
      return Number::Of(SingleAdd(left.AsSingle(), right.AsSingle(), fail));
    default:
      return Number::Of(DoubleAdd(left.AsDouble(), right.AsDouble(), fail));
  }
}
template Number NumberAddPromoted(Number, Number, RaiseFailure);
template Number NumberAddPromoted(Number, Number, NoteFailure);

// With -32768 on the right the result is a single even when it would fit an integer: -1 - (-32768)
// adds the single 32768 to -1 and gives the single 32767.
Number NumberSubtract(Number left, Number right) { return NumberAdd(left, NumberNegate(right)); }

template <typename Fail>
Number NumberMultiplyPromoted(Number left, Number right, Fail fail) {
  switch (PromotePair(left, right)) {
    case TypeCode::kInteger:
      return IntegerMultiply(left.AsInteger(), right.AsInteger());
    case TypeCode::kSingle:
      return Number::Of(SingleMultiply(left.AsSingle(), right.AsSingle(), fail));
    default:
      return Number::Of(DoubleMultiply(left.AsDouble(), right.AsDouble(), fail));
  }
}
template Number NumberMultiplyPromoted(Number, Number, RaiseFailure);
template Number NumberMultiplyPromoted(Number, Number, NoteFailure);

template <typename Fail>
Number NumberDivide(Number left, Number right, Fail fail) {
  switch (PromotePair(left, right)) {
    case TypeCode::kInteger:
      return Number::Of(SingleDivide(SingleFromInteger(left.AsInteger()),
                                     SingleFromInteger(right.AsInteger()), fail));
    case TypeCode::kSingle:
      return Number::Of(SingleDivide(left.AsSingle(), right.AsSingle(), fail));
    default:
      return Number::Of(DoubleDivide(left.AsDouble(), right.AsDouble(), fail));
  }
}
template Number NumberDivide(Number, Number, RaiseFailure);
template Number NumberDivide(Number, Number, NoteFailure);

int NumberComparePromoted(Number left, Number right) {
  switch (PromotePair(left, right)) {
    case TypeCode::kInteger:
      // The second comparison yields 1 or 0, so equal operands give 0.
      return left.AsInteger() < right.AsInteger() ? -1 : left.AsInteger() > right.AsInteger();
    case TypeCode::kSingle:
      return SingleCompare(left.AsSingle(), right.AsSingle());
    default:
      return DoubleCompare(left.AsDouble(), right.AsDouble());
  }
}

Number NumberNegate(Number value) {
  switch (value.type) {
    case TypeCode::kInteger:
      // 32768 has no int16_t form, so it is built from an unsigned word; the cast below would wrap
      // it back to -32768.
      if (value.AsInteger() == INT16_MIN) return Number::Of(SingleFromUnsignedWord(32768));
      return Number::Of(static_cast<int16_t>(-value.AsInteger()));
    case TypeCode::kSingle:
      return Number::Of(SingleNegate(value.AsSingle()));
    default:
      return Number::Of(DoubleNegate(value.AsDouble()));
  }
}

}  // namespace basic
