// The floating-point add, multiply and divide as they were before the speed work, kept
// frozen as the oracle the rewritten operations are compared with bit for bit.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "errors/basic_error.h"
#include "numeric/number.h"

namespace basic::reference {

namespace single_detail {

constexpr int kLargestExponent = 255;

// The mantissa over a zero extension byte. Shifting the exponent out moves the sign bit to
// where the leading bit belongs, so setting the top bit is all the unpacking needed.
constexpr uint32_t WorkingField(Single value) { return value.bits << 8 | 0x80000000u; }

inline Single Pack(uint32_t mantissa, int exponent, bool negative) {
  return Single{static_cast<uint32_t>(exponent) << 24 | (negative ? Single::kSignBit : 0) |
                (mantissa & Single::kMantissaMask)};
}

// Rounds a normalised working field (top bit set) and packs it. Bit 7 of the extension byte
// rounds the mantissa up; nothing below it counts, so exact halves round away from zero.
inline Single RoundAndPack(uint32_t field, int exponent, bool negative) {
  uint32_t mantissa = field >> 8;
  if (field & 0x80) {
    ++mantissa;
    if (mantissa == 0x1000000) {
      mantissa = 0x800000;
      ++exponent;
    }
  }
  if (exponent > kLargestExponent) Raise(ErrorCode::kOverflow);
  return Pack(mantissa, exponent, negative);
}

}  // namespace single_detail

inline Single SingleAdd(Single left, Single right) {
  if (right.IsZero()) return left;
  if (left.IsZero()) return right;
  // The operand with the larger exponent stays in the accumulator (the right operand wins a
  // tie) and gives the result its sign.
  Single larger = right;
  Single smaller = left;
  if (left.exponent() > right.exponent()) std::swap(larger, smaller);
  const int shift = larger.exponent() - smaller.exponent();
  if (shift >= 31) return larger;

  int exponent = larger.exponent();
  bool negative = larger.negative();
  const uint32_t big = single_detail::WorkingField(larger);
  // Bits shifted below the field are lost.
  const uint32_t small = single_detail::WorkingField(smaller) >> shift;
  uint32_t field;
  if (larger.negative() == smaller.negative()) {
    const uint64_t sum = uint64_t{big} + small;
    field = static_cast<uint32_t>(sum);
    if (sum >> 32) {  // the carry enters at the top
      if (++exponent > single_detail::kLargestExponent) Raise(ErrorCode::kOverflow);
      field = static_cast<uint32_t>(sum >> 1);
    }
  } else {
    field = big - small;
    if (small > big) {  // only with equal exponents
      negative = !negative;
      field = small - big;
    }
    if (field == 0) return Single{};
    const int leading_zeros = std::countl_zero(field);
    exponent -= leading_zeros;
    if (exponent <= 0) return Single{};
    field <<= leading_zeros;
  }
  return single_detail::RoundAndPack(field, exponent, negative);
}

inline Single SingleMultiply(Single left, Single right) {
  if (left.IsZero() || right.IsZero()) return Single{};
  int exponent = left.exponent() + right.exponent() - 128;
  if (exponent <= 0) return Single{};
  // 256 is carried on: the normalising shift may still bring it back to 255.
  if (exponent > single_detail::kLargestExponent + 1) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  const uint32_t a = left.mantissa();
  const uint32_t b = right.mantissa();
  const uint32_t a0 = a & 0xFF, a1 = a >> 8 & 0xFF, a2 = a >> 16;
  // The upper 32 bits of the 48-bit product, without a0*b0, a0*b1 and a1*b0: every partial
  // product that is formed has a weight of at least 2^16, so the sum is exact from there up.
  // Byte ai meets the bytes of b from index 2 - i up, which is b shifted down by 8 (2 - i).
  uint32_t field = a2 * b + a1 * (b >> 8) + a0 * (b >> 16);
  if (!(field & 0x80000000)) {
    field <<= 1;
    if (--exponent == 0) return Single{};
  }
  return single_detail::RoundAndPack(field, exponent, negative);
}

inline Single SingleDivide(Single left, Single right) {
  if (left.IsZero()) return Single{};
  if (right.IsZero()) Raise(ErrorCode::kDivisionByZero);
  int exponent = left.exponent() - right.exponent() + 128;
  if (exponent <= 0) return Single{};
  if (exponent > single_detail::kLargestExponent) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  uint64_t dividend = left.mantissa();
  const uint64_t divisor = right.mantissa();
  if (dividend >= divisor) {
    if (++exponent > single_detail::kLargestExponent) Raise(ErrorCode::kOverflow);
  } else {
    dividend <<= 1;
  }
  // 25 quotient bits of a restoring division, the first always 1; the last becomes bit 7 of
  // the extension byte. The remainder plays no part in the rounding.
  const uint64_t quotient = (dividend << 24) / divisor;
  return single_detail::RoundAndPack(static_cast<uint32_t>(quotient << 7), exponent, negative);
}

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

inline Double DoubleDivide(Double left, Double right) {
  if (left.IsZero()) return Double{};
  if (right.IsZero()) Raise(ErrorCode::kDivisionByZero);
  int exponent = left.exponent() - right.exponent() + 128;
  if (exponent <= 0) return Double{};
  if (exponent > double_detail::kLargestExponent) Raise(ErrorCode::kOverflow);
  const bool negative = left.negative() != right.negative();

  // 58 quotient bits of a restoring division, placed at the top of the working field. The
  // exponent is raised first and taken back when the quotient's top bit is 0.
  ++exponent;
  const unsigned __int128 dividend = static_cast<unsigned __int128>(left.mantissa()) << 57;
  const uint64_t quotient = static_cast<uint64_t>(dividend / right.mantissa());
  uint64_t field = quotient << 6;
  bool shifted = false;
  if (!(field & double_detail::kTopBit)) {
    field <<= 1;
    shifted = true;
    --exponent;
  }
  return double_detail::AddRoundingAndPack(field, shifted, exponent, negative);
}

}  // namespace basic::reference
