// Conversions between integer, single and double values, the rounding rule shared by CINT and
// every place that needs an integer, and the unsigned 16-bit form used for addresses.
#pragma once

#include <bit>
#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/number.h"

namespace basic {

// Exact: a non-zero 16-bit magnitude normalised into a single (exponent 0x90 for bit 15), the
// sign bit set for a negative value; 0 gives all zero bytes.
inline Single SingleFromMagnitude(uint16_t magnitude, bool negative) {
  if (magnitude == 0) return Single{};
  const int leading_zeros = std::countl_zero(magnitude);
  const uint32_t mantissa = uint32_t{magnitude} << (8 + leading_zeros);
  return Single{static_cast<uint32_t>(0x90 - leading_zeros) << 24 |
                (negative ? Single::kSignBit : 0) | (mantissa & Single::kMantissaMask)};
}
// Exact (inline: an integer meeting a single in an expression comes here).
inline Single SingleFromInteger(int16_t value) {
  const bool negative = value < 0;
  return SingleFromMagnitude(static_cast<uint16_t>(negative ? -value : value), negative);
}
// Exact: a 16-bit pattern taken as unsigned 0..65535.
inline Single SingleFromUnsignedWord(uint16_t value) { return SingleFromMagnitude(value, false); }
// Keeps the top 24 mantissa bits and rounds up when the next bit is 1 (halves away from zero).
// Raises kOverflow when the rounding carries out of the largest exponent.
Single SingleFromDouble(Double value);
// Exact.
Double DoubleFromSingle(Single value);
Double DoubleFromInteger(int16_t value);

// The magnitude of a single rounded to a whole number, halves up; kOverflow from 65536 on
// (exponent above 0x90). The result can be 65536 only through the rounding.
inline uint32_t RoundedMagnitude(Single value) {
  const int exponent = value.exponent();
  if (exponent < 0x80) return 0;
  if (exponent > 0x90) Raise(ErrorCode::kOverflow);
  const int shift = 0x98 - exponent;  // mantissa bits below the units bit
  const uint32_t mantissa = value.mantissa();
  return (mantissa >> shift) + (mantissa >> (shift - 1) & 1);
}

// The integer rule: halves round away from zero; kOverflow outside -32768..32767. A double is
// rounded to single first, so it can round twice. Inline: every subscript passes here.
inline int16_t IntegerFromSingle(Single value) {
  const uint32_t magnitude = RoundedMagnitude(value);
  if (value.negative()) {
    if (magnitude > 32768) Raise(ErrorCode::kOverflow);
    return static_cast<int16_t>(-static_cast<int32_t>(magnitude));
  }
  if (magnitude > 32767) Raise(ErrorCode::kOverflow);
  return static_cast<int16_t>(magnitude);
}
int16_t IntegerFromDouble(Double value);

// Number-level conversions. Each raises kOverflow where the value does not fit.
int16_t ToIntegerFromOther(Number value);  // a double, or kTypeMismatch
inline int16_t ToInteger(Number value) {
  if (value.type == TypeCode::kInteger) return value.AsInteger();
  if (value.type == TypeCode::kSingle) return IntegerFromSingle(value.AsSingle());
  return ToIntegerFromOther(value);
}
Single ToSingle(Number value);
Double ToDouble(Number value);
// The same rounding as ToInteger, accepting -32768..65535: results of 32768..65535 are kept
// as the 16-bit pattern and negative ones are negated in 16 bits (-1 gives 65535). An integer
// is taken as its bit pattern. kOverflow outside the range.
uint16_t ToUnsignedWord(Number value);

// Converts to type 2, 4, 8 or 6 (the last gives an integer holding the unsigned pattern).
// Asking for kString raises kTypeMismatch, as every consumer does when it gets the wrong kind.
Number ConvertNumber(Number value, TypeCode type);

// Brings both operands to the higher of their two types; returns that type.
TypeCode PromotePair(Number& left, Number& right);

}  // namespace basic
