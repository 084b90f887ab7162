// Conversions between integer, single and double values, the rounding rule shared by CINT and
// every place that needs an integer, and the unsigned 16-bit form used for addresses.
#pragma once

#include <bit>
#include <cstdint>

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

// The integer rule: halves round away from zero; kOverflow outside -32768..32767. A double is
// rounded to single first, so it can round twice.
int16_t IntegerFromSingle(Single value);
int16_t IntegerFromDouble(Double value);

// Number-level conversions. Each raises kOverflow where the value does not fit.
int16_t ToInteger(Number value);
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
