// Conversions between the numeric types and the shared integer rounding rule.
#include "numeric/conversion.h"

#include <cstdint>

#include "errors/basic_error.h"

namespace basic {

Single SingleFromDouble(Double value) {
  if (value.IsZero()) return Single{};
  const uint64_t mantissa = value.mantissa();
  uint32_t top = static_cast<uint32_t>(mantissa >> 32);
  int exponent = value.exponent();
  if (mantissa >> 31 & 1) {
    ++top;
    if (top == 0x1000000) {
      top = 0x800000;
      if (++exponent > 255) Raise(ErrorCode::kOverflow);
    }
  }
  return Single{static_cast<uint32_t>(exponent) << 24 | (value.negative() ? Single::kSignBit : 0) |
                (top & Single::kMantissaMask)};
}

// A single sits in the top four bytes of a double; the lower mantissa bytes are zero.
Double DoubleFromSingle(Single value) { return Double{uint64_t{value.bits} << 32}; }

Double DoubleFromInteger(int16_t value) { return DoubleFromSingle(SingleFromInteger(value)); }

int16_t IntegerFromDouble(Double value) { return IntegerFromSingle(SingleFromDouble(value)); }

int16_t ToIntegerFromOther(Number value) {
  if (value.type == TypeCode::kDouble) return IntegerFromDouble(value.AsDouble());
  Raise(ErrorCode::kTypeMismatch);
}

Single ToSingle(Number value) {
  switch (value.type) {
    case TypeCode::kInteger:
      return SingleFromInteger(value.AsInteger());
    case TypeCode::kSingle:
      return value.AsSingle();
    case TypeCode::kDouble:
      return SingleFromDouble(value.AsDouble());
    default:
      Raise(ErrorCode::kTypeMismatch);
  }
}

Double ToDouble(Number value) {
  switch (value.type) {
    case TypeCode::kInteger:
      return DoubleFromInteger(value.AsInteger());
    case TypeCode::kSingle:
      return DoubleFromSingle(value.AsSingle());
    case TypeCode::kDouble:
      return value.AsDouble();
    default:
      Raise(ErrorCode::kTypeMismatch);
  }
}

uint16_t ToUnsignedWord(Number value) {
  if (value.type == TypeCode::kInteger) return static_cast<uint16_t>(value.AsInteger());
  const Single single = ToSingle(value);
  const uint32_t magnitude = RoundedMagnitude(single);
  if (single.negative()) {
    if (magnitude > 32768) Raise(ErrorCode::kOverflow);
    return static_cast<uint16_t>(-magnitude);
  }
  if (magnitude > 65535) Raise(ErrorCode::kOverflow);
  return static_cast<uint16_t>(magnitude);
}

Number ConvertNumber(Number value, TypeCode type) {
  switch (type) {
    case TypeCode::kInteger:
      return Number::Of(ToInteger(value));
    case TypeCode::kSingle:
      return Number::Of(ToSingle(value));
    case TypeCode::kDouble:
      return Number::Of(ToDouble(value));
    case TypeCode::kUnsignedWord:
      return Number::Of(static_cast<int16_t>(ToUnsignedWord(value)));
    default:
      Raise(ErrorCode::kTypeMismatch);
  }
}

TypeCode PromotePair(Number& left, Number& right) {
  if (left.type < right.type) {
    left = ConvertNumber(left, right.type);
  } else if (right.type < left.type) {
    right = ConvertNumber(right, left.type);
  }
  return left.type;
}

}  // namespace basic
