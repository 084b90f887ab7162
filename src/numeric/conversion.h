// Conversions between integer, single and double values, the rounding rule shared by CINT and
// every place that needs an integer, and the unsigned 16-bit form used for addresses.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

// Exact: the magnitude normalised, the sign bit set for a negative value; 0 gives all zero bytes.
Single SingleFromInteger(int16_t value);
// Exact: a 16-bit pattern taken as unsigned 0..65535.
Single SingleFromUnsignedWord(uint16_t value);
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
