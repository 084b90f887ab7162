// Double-precision arithmetic on the 56-bit mantissa extended by the GuardByte, with the
// rounding additions and the partial products the original routines leave out. Results that
// underflow are 0; overflow fails with kOverflow, a zero divisor with kDivisionByZero
// (numeric/failure.h). The steps are
// written once, on the unpacked form the function chains use; the packed operations unpack,
// apply them and pack again, at a cost of a couple of instructions per operation.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

namespace double_detail {

constexpr int kLargestExponent = 255;
constexpr uint64_t kTopBit = uint64_t{1} << 63;

// A double taken apart for a chain of operations (a polynomial, a reduction), so that each
// step neither unpacks its operands nor packs its result:
//
//   field:    the 56 mantissa bits with the leading bit explicit (bit 63), over a GuardByte
//             of 0 in bits 7..0: the 64-bit working field of the routines;
//   exponent: the exponent byte, 1..255; 0 means zero;
//   negative: the sign.
//
// Every operation rounds its result exactly as the packed operation does and hands it on
// with a zero GuardByte; a zero result is {0, 0, false}, which packs to all zero bytes.
struct Unpacked {
  uint64_t field = 0;
  int exponent = 0;
  bool negative = false;
};

constexpr Unpacked Unpack(Double value) {
  // Shifting the exponent out moves the sign bit to where the leading bit belongs.
  return {value.bits << 8 | kTopBit, value.exponent(), value.negative()};
}

constexpr Double Pack(Unpacked value) {
  return Double{static_cast<uint64_t>(value.exponent) << 56 |
                (value.negative ? Double::kSignBit : 0) |
                (value.field >> 8 & Double::kMantissaMask)};
}

// The add's rounding: bit 7 of the GuardByte rounds the mantissa up; adding 0x80 carries
// into the mantissa exactly then. A carry out of the top makes the mantissa 0.1000....
template <typename Fail = RaiseFailure>
inline Unpacked RoundGuard(uint64_t field, int exponent, bool negative, Fail fail = {}) {
  uint64_t rounded = field + 0x80;
  if (rounded < field) {
    rounded = kTopBit;
    ++exponent;
  }
  if (exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return {rounded & ~uint64_t{0xFF}, exponent, negative};
}

// The multiply's and divide's rounding: a constant added at the guard level (0x82, or 0x84
// when the result was shifted left, since the truncation below it then counts double); a
// carry out of the top shifts the field right.
template <typename Fail = RaiseFailure>
inline Unpacked AddRounding(uint64_t field, bool shifted, int exponent, bool negative,
                            Fail fail = {}) {
  const uint64_t rounding = shifted ? 0x84 : 0x82;
  uint64_t rounded = field + rounding;
  if (rounded < field) {
    rounded = rounded >> 1 | kTopBit;
    ++exponent;
  }
  if (exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return {rounded & ~uint64_t{0xFF}, exponent, negative};
}

// The quotient of the 128-bit number high:low by the divisor, for high < divisor so that it
// fits in 64 bits: one hardware division where there is one, instead of the general
// 128-bit library routine.
inline uint64_t WideQuotient(uint64_t high, uint64_t low, uint64_t divisor) {
#if defined(__x86_64__)
  uint64_t quotient;
  uint64_t remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
  return quotient;
#else
  return static_cast<uint64_t>((static_cast<unsigned __int128>(high) << 64 | low) / divisor);
#endif
}

// A zero operand gives the other one back as it is.
template <typename Fail = RaiseFailure>
inline Unpacked Add(Unpacked left, Unpacked right, Fail fail = {}) {
  if (right.exponent == 0) return left;
  if (left.exponent == 0) return right;
  // The operand with the larger exponent stays in the accumulator (the right operand wins a
  // tie) and gives the result its sign.
  Unpacked larger = right;
  Unpacked smaller = left;
  if (left.exponent > right.exponent) std::swap(larger, smaller);
  const int shift = larger.exponent - smaller.exponent;
  if (shift >= 63) return larger;

  int exponent = larger.exponent;
  bool negative = larger.negative;
  const uint64_t big = larger.field;
  const uint64_t small = smaller.field >> shift;  // bits shifted below the field are lost
  uint64_t field;
  if (larger.negative == smaller.negative) {
    field = big + small;
    if (field < big) {  // carry out of the top
      if (++exponent > kLargestExponent) [[unlikely]] {
        fail(ErrorCode::kOverflow);
        return {};
      }
      field = field >> 1 | kTopBit;
    }
  } else {
    field = big - small;
    if (small > big) {  // only with equal exponents
      negative = !negative;
      field = small - big;
    }
    if (field == 0) return {};
    const int leading_zeros = std::countl_zero(field);
    exponent -= leading_zeros;
    if (exponent <= 0) return {};
    field <<= leading_zeros;
  }
  return RoundGuard(field, exponent, negative, fail);
}

constexpr Unpacked Negate(Unpacked value) {
  value.negative = !value.negative;
  return value;
}

template <typename Fail = RaiseFailure>
inline Unpacked Subtract(Unpacked left, Unpacked right, Fail fail = {}) {
  return Add(left, Negate(right), fail);
}

// A multiplier split into its four 16-bit words once, for a chain that multiplies by the same
// value at every step (Horner's rule). Which partial products the multiply forms, and how it
// cuts each, depends only on the two word indices, so it makes no difference which operand is
// the split one.
struct Multiplier {
  std::array<uint64_t, 4> words;  // lowest first
  int exponent;
  bool negative;
};

constexpr Multiplier Split(Unpacked value) {
  const uint64_t field = value.field;
  return {{field & 0xFFFF, field >> 16 & 0xFFFF, field >> 32 & 0xFFFF, field >> 48},
          value.exponent,
          value.negative};
}

// 16-bit word partial products whose indices sum to 2 or less are not formed.
template <typename Fail = RaiseFailure>
inline Unpacked Multiply(Unpacked left, const Multiplier& right, Fail fail = {}) {
  if (left.exponent == 0 || right.exponent == 0) return {};
  int exponent = left.exponent + right.exponent - 128;
  if (exponent <= 0) return {};
  // 256 is carried on: the normalising shift may still bring it back to 255.
  if (exponent > kLargestExponent + 1) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const bool negative = left.negative != right.negative;

  // The result holds the product from weight 2^64 up. Word products whose indices sum to 2 or
  // less are not formed; those summing to 3 reach only their high word into the result. So
  // word ai meets the words of the other field b from index 3 - i up, b shifted down by
  // 16 (3 - i) bits, and that row reaches the result without its low 16 bits: the row's only
  // partial product below the result is the one of index sum 3. What is formed stays below
  // the full product, so the 64-bit sum cannot overflow.
  const auto& a = right.words;
  const uint64_t b = left.field;
  uint64_t field = (a[0] * (b >> 48) >> 16) + (a[1] * (b >> 32) >> 16) + (a[2] * (b >> 16) >> 16) +
                   static_cast<uint64_t>(static_cast<unsigned __int128>(a[3]) * b >> 16);
  bool shifted = false;
  if (!(field & kTopBit)) {
    field <<= 1;
    shifted = true;
    if (--exponent == 0) return {};
  }
  return AddRounding(field, shifted, exponent, negative, fail);
}

template <typename Fail = RaiseFailure>
inline Unpacked Multiply(Unpacked left, Unpacked right, Fail fail = {}) {
  return Multiply(left, Split(right), fail);
}

// Restoring division to 58 quotient bits, rounded like the multiply; 0 / anything is 0.
template <typename Fail = RaiseFailure>
inline Unpacked Divide(Unpacked left, Unpacked right, Fail fail = {}) {
  if (left.exponent == 0) return {};
  if (right.exponent == 0) [[unlikely]] {
    fail(ErrorCode::kDivisionByZero);
    return {};  // a zero field cannot divide
  }
  int exponent = left.exponent - right.exponent + 128;
  if (exponent <= 0) return {};
  if (exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const bool negative = left.negative != right.negative;

  // 58 quotient bits of a restoring division, placed at the top of the working field. The
  // exponent is raised first and taken back when the quotient's top bit is 0. The fields
  // both carry a zero GuardByte, so their quotient is that of the mantissas.
  ++exponent;
  const uint64_t quotient = WideQuotient(left.field >> 7, left.field << 57, right.field);
  uint64_t field = quotient << 6;
  bool shifted = false;
  if (!(field & kTopBit)) {
    field <<= 1;
    shifted = true;
    --exponent;
  }
  return AddRounding(field, shifted, exponent, negative, fail);
}

}  // namespace double_detail

// Inline, like the multiply: the evaluator's double sums come here.
template <typename Fail>
inline Double DoubleAdd(Double left, Double right, Fail fail) {
  // A zero operand hands the other back with all its bytes, whatever they are.
  if (right.IsZero()) return left;
  if (left.IsZero()) return right;
  return double_detail::Pack(
      double_detail::Add(double_detail::Unpack(left), double_detail::Unpack(right), fail));
}
inline Double DoubleAdd(Double left, Double right) {
  return DoubleAdd(left, right, RaiseFailure{});
}

template <typename Fail>
Double DoubleSubtract(Double left, Double right, Fail fail);
inline Double DoubleSubtract(Double left, Double right) {
  return DoubleSubtract(left, right, RaiseFailure{});
}
// 16-bit word partial products whose indices sum to 2 or less are not formed; rounds by
// adding 0x82 (0x84 after the normalising shift) at the guard level.
template <typename Fail>
inline Double DoubleMultiply(Double left, Double right, Fail fail) {
  return double_detail::Pack(
      double_detail::Multiply(double_detail::Unpack(left), double_detail::Unpack(right), fail));
}
inline Double DoubleMultiply(Double left, Double right) {
  return DoubleMultiply(left, right, RaiseFailure{});
}

// Restoring division to 58 quotient bits, rounded like the multiply; 0 / anything is 0.
template <typename Fail>
Double DoubleDivide(Double left, Double right, Fail fail);
inline Double DoubleDivide(Double left, Double right) {
  return DoubleDivide(left, right, RaiseFailure{});
}
// -1, 0 or 1 as left is less than, equal to or greater than right; -0 equals 0.
int DoubleCompare(Double left, Double right);
template <typename Fail>
Double DoubleTimesTen(Double value, Fail fail);
inline Double DoubleTimesTen(Double value) { return DoubleTimesTen(value, RaiseFailure{}); }
template <typename Fail>
Double DoubleDivideByTen(Double value, Fail fail);
inline Double DoubleDivideByTen(Double value) { return DoubleDivideByTen(value, RaiseFailure{}); }

constexpr Double DoubleNegate(Double value) { return Double{value.bits ^ Double::kSignBit}; }
constexpr Double DoubleAbs(Double value) { return Double{value.bits & ~Double::kSignBit}; }

}  // namespace basic
