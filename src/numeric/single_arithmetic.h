// Single-precision arithmetic done by hand on the 24-bit mantissa with an 8-bit extension byte
// and no sticky bit, exactly as the interpreter has always rounded. Results that underflow are
// 0; overflow fails with kOverflow, a zero divisor with kDivisionByZero (numeric/failure.h).
//
// The steps exist twice: on the packed value, for the evaluator's single operations, where a
// 32-bit word is cheaper to swap and test than three fields; and on the unpacked form, for
// the chains of the transcendental functions, which then skip the packing between steps.
// Both round alike step for step; the unit tests hold both to the same reference.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

namespace single_detail {

constexpr int kLargestExponent = 255;
constexpr uint32_t kTopBit = 0x80000000u;

// The mantissa over a zero extension byte. Shifting the exponent out moves the sign bit to
// where the leading bit belongs, so setting the top bit is all the unpacking needed.
constexpr uint32_t WorkingField(Single value) { return value.bits << 8 | 0x80000000u; }

inline Single PackField(uint32_t mantissa, int exponent, bool negative) {
  return Single{static_cast<uint32_t>(exponent) << 24 | (negative ? Single::kSignBit : 0) |
                (mantissa & Single::kMantissaMask)};
}

// Rounds a normalised working field (top bit set) and packs it. Bit 7 of the extension byte
// rounds the mantissa up; nothing below it counts, so exact halves round away from zero.
template <typename Fail>
inline Single RoundAndPack(uint32_t field, int exponent, bool negative, Fail fail) {
  uint32_t mantissa = field >> 8;
  if (field & 0x80) {
    ++mantissa;
    if (mantissa == 0x1000000) {
      mantissa = 0x800000;
      ++exponent;
    }
  }
  if (exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return PackField(mantissa, exponent, negative);
}

// A single taken apart for a chain of operations, as double_detail::Unpacked is for a double:
// the 24 mantissa bits with the leading bit explicit (bit 31) over a zero extension byte, the
// exponent byte (0 means zero) and the sign. Every operation rounds exactly as the packed one
// does; a zero result is {0, 0, false}, which packs to all zero bytes.
//
// Each operation takes kMayOverflow: false where the caller knows the result stays far below
// the largest exponent (the steps of a polynomial over a bounded argument), which drops the
// overflow tests and nothing else (those steps cannot fail, so they keep the default policy).
struct Unpacked {
  uint32_t field = 0;
  int exponent = 0;
  bool negative = false;
};

constexpr Unpacked Unpack(Single value) {
  // Shifting the exponent out moves the sign bit to where the leading bit belongs.
  return {value.bits << 8 | kTopBit, value.exponent(), value.negative()};
}

constexpr Single Pack(Unpacked value) {
  return Single{static_cast<uint32_t>(value.exponent) << 24 |
                (value.negative ? Single::kSignBit : 0) |
                (value.field >> 8 & Single::kMantissaMask)};
}

// Rounds a normalised working field (top bit set). Bit 7 of the extension byte rounds the
// mantissa up (adding 0x80 carries into it exactly then); nothing below it counts, so exact
// halves round away from zero.
template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Round(uint32_t field, int exponent, bool negative, Fail fail = {}) {
  uint32_t rounded = field + 0x80;
  if (rounded < field) {
    rounded = kTopBit;
    ++exponent;
  }
  if (kMayOverflow && exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  return {rounded & ~uint32_t{0xFF}, exponent, negative};
}

// A zero operand gives the other one back as it is.
template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Add(Unpacked left, Unpacked right, Fail fail = {}) {
  if (right.exponent == 0) return left;
  if (left.exponent == 0) return right;
  // The operand with the larger exponent stays in the accumulator (the right operand wins a
  // tie) and gives the result its sign.
  Unpacked larger = right;
  Unpacked smaller = left;
  if (left.exponent > right.exponent) std::swap(larger, smaller);
  const int shift = larger.exponent - smaller.exponent;
  if (shift >= 31) return larger;

  int exponent = larger.exponent;
  bool negative = larger.negative;
  const uint32_t big = larger.field;
  const uint32_t small = smaller.field >> shift;  // bits shifted below the field are lost
  uint32_t field;
  if (larger.negative == smaller.negative) {
    field = big + small;
    if (field < big) {  // the carry enters at the top
      if (++exponent > kLargestExponent && kMayOverflow) [[unlikely]] {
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
  return Round<kMayOverflow>(field, exponent, negative, fail);
}

constexpr Unpacked Negate(Unpacked value) {
  value.negative = !value.negative;
  return value;
}

template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Subtract(Unpacked left, Unpacked right, Fail fail = {}) {
  return Add<kMayOverflow>(left, Negate(right), fail);
}

// A multiplier split into its three mantissa bytes once, for a chain that multiplies by the
// same value at every step. The formed partial products are the same whichever operand is the
// split one.
struct Multiplier {
  std::array<uint32_t, 3> bytes;  // lowest first
  int exponent;
  bool negative;
};

constexpr Multiplier Split(Unpacked value) {
  const uint32_t mantissa = value.field >> 8;
  return {{mantissa & 0xFF, mantissa >> 8 & 0xFF, mantissa >> 16}, value.exponent, value.negative};
}

// The three lowest byte partial products are left out, as in the original routine.
template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Multiply(Unpacked left, const Multiplier& right, Fail fail = {}) {
  if (left.exponent == 0 || right.exponent == 0) return {};
  int exponent = left.exponent + right.exponent - 128;
  if (exponent <= 0) return {};
  // 256 is carried on: the normalising shift may still bring it back to 255.
  if (kMayOverflow && exponent > kLargestExponent + 1) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const bool negative = left.negative != right.negative;

  // The upper 32 bits of the 48-bit product, without a0*b0, a0*b1 and a1*b0: every partial
  // product that is formed has a weight of at least 2^16, so the sum is exact from there up.
  // Byte ai meets the bytes of b from index 2 - i up, which is b shifted down by 8 (2 - i).
  const auto& a = right.bytes;
  const uint32_t b = left.field >> 8;
  uint32_t field = a[2] * b + a[1] * (b >> 8) + a[0] * (b >> 16);
  // The normalising shift as arithmetic rather than a branch: whether the product's top bit
  // is clear depends on the mantissas alone, about half the time.
  const uint32_t top_clear = ~field >> 31;
  field <<= top_clear;
  exponent -= static_cast<int>(top_clear);
  if (exponent == 0) return {};
  return Round<kMayOverflow>(field, exponent, negative, fail);
}

template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Multiply(Unpacked left, Unpacked right, Fail fail = {}) {
  return Multiply<kMayOverflow>(left, Split(right), fail);
}

// Restoring division to 25 quotient bits; 0 / anything (even 0) is 0.
template <bool kMayOverflow = true, typename Fail = RaiseFailure>
inline Unpacked Divide(Unpacked left, Unpacked right, Fail fail = {}) {
  if (left.exponent == 0) return {};
  if (right.exponent == 0) [[unlikely]] {
    fail(ErrorCode::kDivisionByZero);
    return {};  // a zero field cannot divide
  }
  int exponent = left.exponent - right.exponent + 128;
  if (exponent <= 0) return {};
  if (kMayOverflow && exponent > kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const bool negative = left.negative != right.negative;

  uint64_t dividend = left.field >> 8;
  const uint64_t divisor = right.field >> 8;
  if (dividend >= divisor) {
    if (++exponent > kLargestExponent && kMayOverflow) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
  } else {
    dividend <<= 1;
  }
  // 25 quotient bits of a restoring division, the first always 1; the last becomes bit 7 of
  // the extension byte. The remainder plays no part in the rounding.
  const uint64_t quotient = (dividend << 24) / divisor;
  return Round<kMayOverflow>(static_cast<uint32_t>(quotient << 7), exponent, negative, fail);
}

}  // namespace single_detail

// Inline: every sum and difference of singles the evaluator forms comes here.
template <typename Fail>
inline Single SingleAdd(Single left, Single right, Fail fail) {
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
      if (++exponent > single_detail::kLargestExponent) [[unlikely]] {
        fail(ErrorCode::kOverflow);
        return {};
      }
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
  return single_detail::RoundAndPack(field, exponent, negative, fail);
}
inline Single SingleAdd(Single left, Single right) {
  return SingleAdd(left, right, RaiseFailure{});
}

template <typename Fail>
Single SingleSubtract(Single left, Single right, Fail fail);
inline Single SingleSubtract(Single left, Single right) {
  return SingleSubtract(left, right, RaiseFailure{});
}
// The three lowest byte partial products are left out, as in the original routine.
template <typename Fail>
inline Single SingleMultiply(Single left, Single right, Fail fail) {
  if (left.IsZero() || right.IsZero()) return Single{};
  int exponent = left.exponent() + right.exponent() - 128;
  if (exponent <= 0) return Single{};
  // 256 is carried on: the normalising shift may still bring it back to 255.
  if (exponent > single_detail::kLargestExponent + 1) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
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
  return single_detail::RoundAndPack(field, exponent, negative, fail);
}
inline Single SingleMultiply(Single left, Single right) {
  return SingleMultiply(left, right, RaiseFailure{});
}

// Restoring division to 25 quotient bits; 0 / anything (even 0) is 0. Inline under a policy,
// so that a chain of singles that notes its failures keeps its flag in a register; the
// evaluator's divide calls it out of line.
template <typename Fail>
inline Single SingleDivide(Single left, Single right, Fail fail) {
  if (left.IsZero()) return Single{};
  if (right.IsZero()) [[unlikely]] {
    fail(ErrorCode::kDivisionByZero);
    return {};
  }
  int exponent = left.exponent() - right.exponent() + 128;
  if (exponent <= 0) return Single{};
  if (exponent > single_detail::kLargestExponent) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return {};
  }
  const bool negative = left.negative() != right.negative();

  uint64_t dividend = left.mantissa();
  const uint64_t divisor = right.mantissa();
  if (dividend >= divisor) {
    if (++exponent > single_detail::kLargestExponent) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
  } else {
    dividend <<= 1;
  }
  // 25 quotient bits of a restoring division, the first always 1; the last becomes bit 7 of
  // the extension byte. The remainder plays no part in the rounding. A divisor that is a
  // power of two (mantissa 800000h) divides by a shift: the same quotient without the divide.
  const uint64_t quotient =
      divisor == Single::kLeadingBit ? dividend << 1 : (dividend << 24) / divisor;
  return single_detail::RoundAndPack(static_cast<uint32_t>(quotient << 7), exponent, negative,
                                     fail);
}
Single SingleDivide(Single left, Single right);
// -1, 0 or 1 as left is less than, equal to or greater than right; -0 equals 0.
inline int SingleCompare(Single left, Single right) {
  if (left.IsZero()) {
    if (right.IsZero()) return 0;
    return right.negative() ? 1 : -1;
  }
  if (left.negative() != right.negative()) return left.negative() ? -1 : 1;
  // Equal signs: the exponent byte, then the mantissa bytes from the top, which is the order
  // of the bits read as an unsigned number.
  if (left.bits == right.bits) return 0;
  const int magnitude_order = left.bits < right.bits ? -1 : 1;
  return left.negative() ? -magnitude_order : magnitude_order;
}

// 4x + x, then doubled: the step number conversion scales by.
template <typename Fail>
Single SingleTimesTen(Single value, Fail fail);
inline Single SingleTimesTen(Single value) { return SingleTimesTen(value, RaiseFailure{}); }
template <typename Fail>
Single SingleDivideByTen(Single value, Fail fail);
inline Single SingleDivideByTen(Single value) { return SingleDivideByTen(value, RaiseFailure{}); }

// Flips the sign bit (zero included).
constexpr Single SingleNegate(Single value) { return Single{value.bits ^ Single::kSignBit}; }
constexpr Single SingleAbs(Single value) { return Single{value.bits & ~Single::kSignBit}; }

}  // namespace basic
