// Conversions between the numeric types and the shared integer rounding rule.
#include "numeric/conversion.h"

#include <cstdint>

#include "errors/basic_error.h"

namespace basic {

// Number-level conversions pick a route by type code and end in a few primitives: doubles are
// narrowed by SingleFromDouble, and integers are reached from there through the single's rounding
// rule. Failures go to the fail object passed down the chain; each call to it is followed by a
// return of zero, for a fail that comes back. The template bodies live here, so each is
// instantiated for RaiseFailure and NoteFailure, and another policy would need its own lines.
template <typename Fail>
Single SingleFromDouble(Double value, Fail fail) {
  if (value.IsZero()) return Single{};
  const uint64_t mantissa = value.mantissa();
  uint32_t top = static_cast<uint32_t>(mantissa >> 32);
  int exponent = value.exponent();
  // Bit 31 is the highest of the dropped bits, so it alone decides the rounding.
  if (mantissa >> 31 & 1) {
    ++top;
    // A carry out of 24 bits: 0xFFFFFF + 1 becomes 0x800000 with the exponent one higher, the same
    // value. At exponent 255 there is no higher one to take.
    if (top == 0x1000000) {
      top = 0x800000;
      if (++exponent > 255) [[unlikely]] {
        fail(ErrorCode::kOverflow);
        return {};
      }
    }
  }
  return Single{static_cast<uint32_t>(exponent) << 24 | (value.negative() ? Single::kSignBit : 0) |
                (top & Single::kMantissaMask)};
}
template Single SingleFromDouble(Double, RaiseFailure);
template Single SingleFromDouble(Double, NoteFailure);

// A single sits in the top four bytes of a double; the lower mantissa bytes are zero.
Double DoubleFromSingle(Single value) { return Double{uint64_t{value.bits} << 32}; }

// Nothing is lost on the way through single, whose 24 mantissa bits hold any 16-bit magnitude.
Double DoubleFromInteger(int16_t value) { return DoubleFromSingle(SingleFromInteger(value)); }

template <typename Fail>
int16_t IntegerFromDouble(Double value, Fail fail) {
  // Rounding twice can show: 2.4999999999 becomes the single 2.5 and then 3, not 2.
  return IntegerFromSingle(SingleFromDouble(value, fail), fail);
}
template int16_t IntegerFromDouble(Double, RaiseFailure);
template int16_t IntegerFromDouble(Double, NoteFailure);

// ToInteger deals with integers and singles inline before calling this, so an integer passed here
// directly would be a type mismatch.
template <typename Fail>
int16_t ToIntegerFromOther(Number value, Fail fail) {
  if (value.type == TypeCode::kDouble) return IntegerFromDouble(value.AsDouble(), fail);
  fail(ErrorCode::kTypeMismatch);
  return 0;
}
template int16_t ToIntegerFromOther(Number, RaiseFailure);
template int16_t ToIntegerFromOther(Number, NoteFailure);

template <typename Fail>
Single ToSingle(Number value, Fail fail) {
  switch (value.type) {
    case TypeCode::kInteger:
      return SingleFromInteger(value.AsInteger());
    case TypeCode::kSingle:
      return value.AsSingle();
    case TypeCode::kDouble:
      return SingleFromDouble(value.AsDouble(), fail);
    default:
      fail(ErrorCode::kTypeMismatch);
      return Single{};
  }
}
template Single ToSingle(Number, RaiseFailure);
template Single ToSingle(Number, NoteFailure);

// Both widenings are exact, so the only failure is a type that is not one of the three.
template <typename Fail>
Double ToDouble(Number value, Fail fail) {
  switch (value.type) {
    case TypeCode::kInteger:
      return DoubleFromInteger(value.AsInteger());
    case TypeCode::kSingle:
      return DoubleFromSingle(value.AsSingle());
    case TypeCode::kDouble:
      return value.AsDouble();
    default:
      fail(ErrorCode::kTypeMismatch);
      return Double{};
  }
}
template Double ToDouble(Number, RaiseFailure);
template Double ToDouble(Number, NoteFailure);

template <typename Fail>
uint16_t ToUnsignedWord(Number value, Fail fail) {
  // No range check is needed: -1 is simply the pattern 65535.
  if (value.type == TypeCode::kInteger) return static_cast<uint16_t>(value.AsInteger());
  const Single single = ToSingle(value, fail);
  const uint32_t magnitude = RoundedMagnitude(single, fail);
  if (single.negative()) {
    if (magnitude > 32768) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
    // Negated in 32 bits and cut to 16: magnitude 1 gives 0xFFFFFFFF, then 65535; 32768 gives
    // 32768.
    return static_cast<uint16_t>(-magnitude);
  }
  // 65535.5 gets past the exponent check in RoundedMagnitude and rounds to 65536, which is caught
  // here.
  if (magnitude > 65535) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return static_cast<uint16_t>(magnitude);
}
template uint16_t ToUnsignedWord(Number, RaiseFailure);
template uint16_t ToUnsignedWord(Number, NoteFailure);

template <typename Fail>
Number ConvertNumber(Number value, TypeCode type, Fail fail) {
  switch (type) {
    case TypeCode::kInteger:
      return Number::Of(ToInteger(value, fail));
    case TypeCode::kSingle:
      return Number::Of(ToSingle(value, fail));
    case TypeCode::kDouble:
      return Number::Of(ToDouble(value, fail));
    case TypeCode::kUnsignedWord:
      // The cast keeps the bits, so 40000 is stored as the integer -25536.
      return Number::Of(static_cast<int16_t>(ToUnsignedWord(value, fail)));
    default:
      fail(ErrorCode::kTypeMismatch);
      return Number{};
  }
}
template Number ConvertNumber(Number, TypeCode, RaiseFailure);
template Number ConvertNumber(Number, TypeCode, NoteFailure);

// Relies on the type codes rising with precision, integer 2, single 4, double 8, so numeric
// operands are only ever widened. The operands are changed in place; two of equal type pass
// through unchecked.
TypeCode PromotePair(Number& left, Number& right) {
  if (left.type < right.type) {
    left = ConvertNumber(left, right.type);
  } else if (right.type < left.type) {
    right = ConvertNumber(right, left.type);
  }
  return left.type;
}

}  // namespace basic
