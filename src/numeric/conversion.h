// Conversions between integer, single and double values, the rounding rule shared by CINT and
// every place that needs an integer, and the unsigned 16-bit form used for addresses.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/failure.h"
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
// Fails with kOverflow when the rounding carries out of the largest exponent.
template <typename Fail = RaiseFailure>
Single SingleFromDouble(Double value, Fail fail = {});
// Exact.
Double DoubleFromSingle(Single value);
Double DoubleFromInteger(int16_t value);

// The magnitude of a single rounded to a whole number, halves up; kOverflow from 65536 on
// (exponent above 0x90). The result can be 65536 only through the rounding.
template <typename Fail = RaiseFailure>
inline uint32_t RoundedMagnitude(Single value, Fail fail = {}) {
  const int exponent = value.exponent();
  if (exponent < 0x80) return 0;
  if (exponent > 0x90) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return 0;  // the shift below would not be defined
  }
  const int shift = 0x98 - exponent;  // mantissa bits below the units bit
  const uint32_t mantissa = value.mantissa();
  return (mantissa >> shift) + (mantissa >> (shift - 1) & 1);
}

// The integer rule: halves round away from zero; kOverflow outside -32768..32767. A double is
// rounded to single first, so it can round twice. Inline: every subscript passes here.
template <typename Fail = RaiseFailure>
inline int16_t IntegerFromSingle(Single value, Fail fail = {}) {
  const uint32_t magnitude = RoundedMagnitude(value, fail);
  if (value.negative()) {
    if (magnitude > 32768) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
    return static_cast<int16_t>(-static_cast<int32_t>(magnitude));
  }
  if (magnitude > 32767) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return static_cast<int16_t>(magnitude);
}
template <typename Fail = RaiseFailure>
int16_t IntegerFromDouble(Double value, Fail fail = {});

// Number-level conversions. Each fails with kOverflow where the value does not fit.
template <typename Fail = RaiseFailure>
int16_t ToIntegerFromOther(Number value, Fail fail = {});  // a double, or kTypeMismatch
template <typename Fail = RaiseFailure>
inline int16_t ToInteger(Number value, Fail fail = {}) {
  if (value.type == TypeCode::kInteger) return value.AsInteger();
  if (value.type == TypeCode::kSingle) return IntegerFromSingle(value.AsSingle(), fail);
  return ToIntegerFromOther(value, fail);
}
template <typename Fail = RaiseFailure>
Single ToSingle(Number value, Fail fail = {});
template <typename Fail = RaiseFailure>
Double ToDouble(Number value, Fail fail = {});
// The same rounding as ToInteger, accepting -32768..65535: results of 32768..65535 are kept
// as the 16-bit pattern and negative ones are negated in 16 bits (-1 gives 65535). An integer
// is taken as its bit pattern. kOverflow outside the range.
template <typename Fail = RaiseFailure>
uint16_t ToUnsignedWord(Number value, Fail fail = {});

// Converts to type 2, 4, 8 or 6 (the last gives an integer holding the unsigned pattern).
// Asking for kString fails with kTypeMismatch, as every consumer does when it gets the wrong
// kind.
template <typename Fail = RaiseFailure>
Number ConvertNumber(Number value, TypeCode type, Fail fail = {});

// Brings both operands to the higher of their two types; returns that type.
TypeCode PromotePair(Number& left, Number& right);

}  // namespace basic
