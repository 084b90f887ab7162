// Double-precision arithmetic on the 56-bit mantissa extended by the GuardByte, with the
// rounding additions and the partial products the original routines leave out. Results that
// underflow are 0; overflow raises kOverflow, a zero divisor kDivisionByZero.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "core/basic_error.h"
#include "numeric/number.h"

namespace basic {

namespace double_detail {

constexpr int kLargestExponent = 255;
constexpr uint64_t kTopBit = uint64_t{1} << 63;

// The mantissa over a zero GuardByte. Shifting the exponent out moves the sign bit to where
// the leading bit belongs, so setting the top bit is all the unpacking needed.
constexpr uint64_t WorkingField(Double value) { return value.bits << 8 | kTopBit; }

// The eight bits below the mantissa in the working field.
constexpr uint8_t GuardByte(uint64_t field) { return static_cast<uint8_t>(field); }

inline Double Pack(uint64_t mantissa, int exponent, bool negative) {
  return Double{static_cast<uint64_t>(exponent) << 56 | (negative ? Double::kSignBit : 0) |
                (mantissa & Double::kMantissaMask)};
}

// The add's rounding: bit 7 of the GuardByte rounds the mantissa up.
inline Double RoundGuardAndPack(uint64_t field, int exponent, bool negative) {
  uint64_t mantissa = field >> 8;
  if (GuardByte(field) & 0x80) {
    ++mantissa;
    if (mantissa == uint64_t{1} << 56) {
      mantissa = Double::kLeadingBit;
      ++exponent;
    }
  }
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Pack(mantissa, exponent, negative);
}

// The multiply's and divide's rounding: a constant added at the guard level (0x82, or 0x84
// when the result was shifted left, since the truncation below it then counts double); a
// carry out of the top shifts the field right.
inline Double AddRoundingAndPack(uint64_t field, bool shifted, int exponent, bool negative) {
  const uint64_t rounding = shifted ? 0x84 : 0x82;
  uint64_t rounded = field + rounding;
  if (rounded < field) {
    rounded = rounded >> 1 | kTopBit;
    ++exponent;
  }
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Pack(rounded >> 8, exponent, negative);
}

}  // namespace double_detail

// Inline, like the multiply: the transcendental functions' polynomials are made of them.
inline Double DoubleAdd(Double left, Double right) {
  if (right.IsZero()) return left;
  if (left.IsZero()) return right;
  Double larger = right;
  Double smaller = left;
  if (left.exponent() > right.exponent()) std::swap(larger, smaller);
  const int shift = larger.exponent() - smaller.exponent();
  if (shift >= 63) return larger;

  int exponent = larger.exponent();
  bool negative = larger.negative();
  const uint64_t big = double_detail::WorkingField(larger);
  const uint64_t small = double_detail::WorkingField(smaller) >> shift;
  uint64_t field;
  if (larger.negative() == smaller.negative()) {
    field = big + small;
    if (field < big) {  // carry out of the top
      if (++exponent > double_detail::kLargestExponent) Raise(ErrorCode::kOverflow);
      field = field >> 1 | double_detail::kTopBit;
    }
  } else {
    field = big - small;
    if (small > big) {
      negative = !negative;
      field = small - big;
    }
    if (field == 0) return Double{};
    const int leading_zeros = std::countl_zero(field);
    exponent -= leading_zeros;
    if (exponent <= 0) return Double{};
    field <<= leading_zeros;
  }
  return double_detail::RoundGuardAndPack(field, exponent, negative);
}

Double DoubleSubtract(Double left, Double right);
// 16-bit word partial products whose indices sum to 2 or less are not formed; rounds by
// adding 0x82 (0x84 after the normalising shift) at the guard level.
inline Double DoubleMultiply(Double left, Double right) {
  if (left.IsZero() || right.IsZero()) return Double{};
  int exponent = left.exponent() + right.exponent() - 128;
  if (exponent <= 0) return Double{};
  if (exponent > double_detail::kLargestExponent + 1) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  // Each mantissa over a zero GuardByte; a0 (lowest) .. a3 are the 16-bit words of the left.
  const uint64_t a_field = double_detail::WorkingField(left);
  const uint64_t b_field = double_detail::WorkingField(right);
  const uint64_t a0 = a_field & 0xFFFF, a1 = a_field >> 16 & 0xFFFF, a2 = a_field >> 32 & 0xFFFF,
                 a3 = a_field >> 48;
  // The result holds the product from weight 2^64 up. Word products whose indices sum to 2 or
  // less are not formed; those summing to 3 reach only their high word into the result. So
  // word ai meets the words of the right from index 3 - i up, the right shifted down by
  // 16 (3 - i) bits, and that row reaches the result without its low 16 bits: the row's only
  // partial product below the result is the one of index sum 3. What is formed stays below
  // the full product, so the 64-bit sum cannot overflow.
  uint64_t field = (a0 * (b_field >> 48) >> 16) + (a1 * (b_field >> 32) >> 16) +
                   (a2 * (b_field >> 16) >> 16) +
                   static_cast<uint64_t>(static_cast<unsigned __int128>(a3) * b_field >> 16);
  bool shifted = false;
  if (!(field & double_detail::kTopBit)) {
    field <<= 1;
    shifted = true;
    if (--exponent == 0) return Double{};
  }
  return double_detail::AddRoundingAndPack(field, shifted, exponent, negative);
}

// Restoring division to 58 quotient bits, rounded like the multiply; 0 / anything is 0.
Double DoubleDivide(Double left, Double right);
// -1, 0 or 1 as left is less than, equal to or greater than right; -0 equals 0.
int DoubleCompare(Double left, Double right);
Double DoubleTimesTen(Double value);
Double DoubleDivideByTen(Double value);

constexpr Double DoubleNegate(Double value) { return Double{value.bits ^ Double::kSignBit}; }
constexpr Double DoubleAbs(Double value) { return Double{value.bits & ~Double::kSignBit}; }

}  // namespace basic
