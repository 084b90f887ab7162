// LOG, EXP, the power routine, SIN, COS, TAN, ATN and SQR as they were before the speed
// work: every step one packed operation of the frozen reference arithmetic. The oracle for
// the rewritten chains.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/float_constants.h"
#include "numeric/float_traits.h"
#include "numeric/number_functions.h"
#include "reference_arithmetic.h"

namespace basic::reference {

// Evaluates the elementary functions with one rounded, packed operation at a time, so the order of
// the steps decides the last bits of a result. Ops gives both precisions the same operation names,
// which lets one template body serve LOG, SIN and SQR. EXP and powers run in Double even for
// Single arguments, and ATN has a separate method for each precision. Constants, coefficients and
// conversions come from the numeric headers, so a change there changes these results too.
template <typename Float>
struct Ops;

template <>
struct Ops<Single> {
  static Single Add(Single a, Single b) { return reference::SingleAdd(a, b); }
  static Single Subtract(Single a, Single b) { return reference::SingleAdd(a, SingleNegate(b)); }
  static Single Multiply(Single a, Single b) { return reference::SingleMultiply(a, b); }
  static Single Divide(Single a, Single b) { return reference::SingleDivide(a, b); }
  using Traits = FloatTraits<Single>;
};

template <>
struct Ops<Double> {
  static Double Add(Double a, Double b) { return reference::DoubleAdd(a, b); }
  static Double Subtract(Double a, Double b) { return reference::DoubleAdd(a, DoubleNegate(b)); }
  static Double Multiply(Double a, Double b) { return reference::DoubleMultiply(a, b); }
  static Double Divide(Double a, Double b) { return reference::DoubleDivide(a, b); }
  using Traits = FloatTraits<Double>;
};

// Horner's rule with the highest power's coefficient first. Each step rounds twice, after the
// multiply and after the add, so regrouping the terms would change the bits.
template <typename Float, size_t kCount>
Float Polynomial(Float x, const std::array<Float, kCount>& coefficients) {
  using O = Ops<Float>;
  Float sum = coefficients[0];
  for (size_t i = 1; i < kCount; ++i) sum = O::Add(O::Multiply(sum, x), coefficients[i]);
  return sum;
}

template <typename Float, size_t kCount>
Float OddPolynomial(Float y, const std::array<Float, kCount>& coefficients) {
  using O = Ops<Float>;
  // The reference:: prefix matters: Float lives in namespace basic, so an unqualified call would
  // also consider functions of the same name there.
  return O::Multiply(y, reference::Polynomial(O::Multiply(y, y), coefficients));
}

// Splits x into f x 2^n with f between 1/sqrt 2 and sqrt 2, then returns (log2 f + n) x ln 2. For
// x = 3 the mantissa is 0.75, so f = 0.75 and n = 2. The sign and zero are not checked here: x
// must be positive.
template <typename Float>
Float Logarithm(Float x) {
  using O = Ops<Float>;
  using T = typename O::Traits;
  // Just below and just above 1 this choice gives n = 0, so the logarithm there comes from the
  // polynomial alone, with no cancellation against n.
  const bool upper_half = x.mantissa() >= T::kOneOverRootTwo.mantissa();
  const int f_exponent = upper_half ? 0x80 : 0x81;
  const Float f = WithExponent(x, f_exponent);
  const Float n = T::FromInteger(static_cast<int16_t>(x.exponent() - f_exponent));
  const Float t = O::Divide(O::Subtract(f, T::kOne), O::Add(f, T::kOne));
  const Float log2_f = reference::OddPolynomial(t, T::kLogCoefficients);
  return O::Multiply(O::Add(log2_f, n), T::kLn2);
}

template <typename Float>
Float CheckedLogarithm(Float x) {
  if (x.IsZero() || x.negative()) Raise(ErrorCode::kIllegalFunctionCall);
  return reference::Logarithm(x);
}

// Works on the magnitude: e^|x| = 2^y is split into 2^whole x 2^f, and a negative x takes the
// reciprocal at the end. For x = 1, y is about 1.4427, whole = 1 and f = 0.4427; 2^f is about
// 1.359 and raising its exponent by 1 gives 2.718.
inline Double Exponential(Double x) {
  const Double y = reference::DoubleMultiply(DoubleAbs(x), kDoubleOneOverLn2);
  // Exponent 0x88 means y is at least 128. Leaving here also keeps whole small enough for the
  // integer conversion below.
  if (y.exponent() >= 0x88) {
    if (x.negative()) return Double{};
    Raise(ErrorCode::kOverflow);
  }
  // Adding a half before INT picks the nearest integer, which keeps f within about a half of zero.
  const Double whole = DoubleInt(reference::DoubleAdd(y, kDoubleHalf));
  const Double f = Ops<Double>::Subtract(y, whole);
  const int n = IntegerFromDouble(whole);
  const Double power_of_f =
      reference::DoubleMultiply(reference::Polynomial(f, kDoubleExpCoefficients), kDoubleRootTwo);
  const int exponent = power_of_f.exponent() + n;
  if (exponent > 255) Raise(ErrorCode::kOverflow);
  const Double power = WithExponent(power_of_f, exponent);
  return x.negative() ? reference::DoubleDivide(kDoubleOne, power) : power;
}

inline Single SingleLog(Single x) { return reference::CheckedLogarithm(x); }
inline Double DoubleLog(Double x) { return reference::CheckedLogarithm(x); }
// Computed in double and rounded to single once, at the end.
inline Single SingleExp(Single x) {
  return SingleFromDouble(reference::Exponential(DoubleFromSingle(x)));
}
inline Double DoubleExp(Double x) { return reference::Exponential(x); }
// Calls Logarithm without the argument check, so the caller must pass a positive x.
inline Double DoublePowerOfPositive(Double x, Double y) {
  return reference::Exponential(reference::DoubleMultiply(y, reference::Logarithm(x)));
}
inline Single SinglePowerOfPositive(Single x, Single y) {
  return SingleFromDouble(
      reference::DoublePowerOfPositive(DoubleFromSingle(x), DoubleFromSingle(y)));
}

template <typename Float>
Float Sine(Float x) {
  using O = Ops<Float>;
  using T = typename O::Traits;
  // Removes whole turns; a quotient too large for INT is left to the RaiseFailure policy.
  const Float turns = T::Int(O::Divide(x, T::kTwoPi), RaiseFailure{});
  const Float reduced = O::Subtract(x, O::Multiply(T::kTwoPi, turns));
  Float folded;
  // Raw bits order like values while the sign bit is clear, because the exponent sits above the
  // mantissa. The folding brings the angle to within a quarter turn of zero: 3 becomes pi - 3 =
  // 0.1416, and 5 becomes 5 - 2 pi = -1.2832.
  if (reduced.bits < T::kPiOverTwo.bits) {
    folded = reduced;
  } else if (reduced.bits < T::kThreePiOverTwo.bits) {
    folded = O::Subtract(T::kPi, reduced);
  } else {
    folded = O::Subtract(reduced, T::kTwoPi);
  }
  if (folded.IsZero()) return Float{};
  return reference::OddPolynomial(O::Divide(folded, T::kPiOverTwo), T::kSineCoefficients);
}

template <typename Float>
Float Cosine(Float x) {
  return reference::Sine(Ops<Float>::Add(x, FloatTraits<Float>::kPiOverTwo));
}

template <typename Float>
Float Tangent(Float x) {
  const Float sine = reference::Sine(x);
  // A zero cosine raises division by zero, unless the sine is zero too: the divide tests its left
  // operand first.
  return Ops<Float>::Divide(sine, reference::Cosine(x));
}

inline Single SingleAtn(Single x) {
  if (x.IsZero()) return Single{};
  const Single magnitude = SingleAbs(x);
  // Exponent 0x80 means a magnitude of at least 0.5. Then atn(m) = pi/4 + atn((m - 1) / (m + 1));
  // for m = 1 the quotient is 0 and the result is exactly the pi/4 constant.
  const bool transformed = magnitude.exponent() >= 0x80;
  const Single t = transformed
                       ? reference::SingleDivide(Ops<Single>::Subtract(magnitude, kSingleOne),
                                                 reference::SingleAdd(magnitude, kSingleOne))
                       : magnitude;
  Single result = reference::OddPolynomial(t, kSingleArctangentCoefficients);
  if (transformed) result = reference::SingleAdd(result, kSinglePiOverFour);
  return x.negative() ? SingleNegate(result) : result;
}

// Multiplies two fractions scaled by 2^64 and truncates the product to the same scale.
inline uint64_t FixedMultiply(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b >> 64);
}

// Computes t x (1 - t^2 x sum) with the sum in 64-bit fixed point. t must be non-negative and
// below 1, or the shift count turns negative.
inline Double ArctangentSeries(Double t) {
  if (t.IsZero()) return Double{};
  const int shift = 0x80 - t.exponent();
  // For t = 0.25 the exponent is 0x7F, so 2^63 shifted by 1 gives 2^62, a quarter of 2^64.
  // Shifting by 64 or more is undefined, hence the explicit 0.
  const uint64_t fixed_t = shift < 64 ? (t.mantissa() << 8) >> shift : 0;
  const uint64_t t_squared = FixedMultiply(fixed_t, fixed_t);
  uint64_t sum = kArctangentSeriesCoefficients.back();
  for (int i = static_cast<int>(kArctangentSeriesCoefficients.size()) - 2; i >= 0; --i) {
    // The subtraction supplies the alternating signs of the series.
    sum = kArctangentSeriesCoefficients[i] - FixedMultiply(sum, t_squared);
  }
  const uint64_t below_one = FixedMultiply(sum, t_squared);
  Double bracket = kDoubleOne;
  // 1 itself does not fit the fixed-point field: with below_one = 0 the negation would wrap to 0,
  // so the bracket stays at the packed 1.
  if (below_one != 0) {
    uint64_t field = 0 - below_one;
    int exponent = 0x80;
    const int leading_zeros = std::countl_zero(field);
    field <<= leading_zeros;
    exponent -= leading_zeros;
    uint64_t mantissa = field >> 8;
    if (field & 0x80) {
      ++mantissa;
      if (mantissa == uint64_t{1} << 56) {
        mantissa = Double::kLeadingBit;
        ++exponent;
      }
    }
    bracket = Double{static_cast<uint64_t>(exponent) << 56 | (mantissa & Double::kMantissaMask)};
  }
  return reference::DoubleMultiply(t, bracket);
}

// Reduces the magnitude to a small t for the series: directly below the first bound, through pi/2
// - atn(1/m) from the last bound up, and otherwise relative to a table angle. The sign is restored
// last.
inline Double DoubleAtn(Double x) {
  if (x.IsZero()) return Double{};
  const Double magnitude = DoubleAbs(x);
  const auto& rows = kDoubleArctangentRows;
  Double result;
  if (DoubleCompare(magnitude, rows.front().bound) < 0) {
    result = reference::ArctangentSeries(magnitude);
  } else if (DoubleCompare(magnitude, rows.back().bound) >= 0) {
    result = Ops<Double>::Subtract(
        kDoubleArctangentPiOverTwo,
        reference::ArctangentSeries(reference::DoubleDivide(kDoubleOne, magnitude)));
  } else {
    // The two tests above guarantee that the search ends inside the table, given ascending bounds.
    // A row serves magnitudes from its own bound up to the next row's.
    size_t row = 1;
    while (DoubleCompare(rows[row].bound, magnitude) <= 0) ++row;
    const ArctangentRow& near = rows[row - 1];
    const Double difference = DoubleAbs(Ops<Double>::Subtract(near.tangent, magnitude));
    // The tangent of the difference of two angles, (m - tan) / (1 + m x tan), taken as a
    // magnitude; the comparison below decides whether its angle is added or subtracted.
    const Double t = reference::DoubleDivide(
        difference,
        reference::DoubleAdd(kDoubleOne, reference::DoubleMultiply(magnitude, near.tangent)));
    const Double series = reference::ArctangentSeries(t);
    result = DoubleCompare(magnitude, near.tangent) < 0 ? Ops<Double>::Subtract(near.angle, series)
                                                        : reference::DoubleAdd(near.angle, series);
  }
  return x.negative() ? DoubleNegate(result) : result;
}

// Newton's iteration, next = (guess + x / guess) / 2, starting from x with its exponent roughly
// halved. For x = 4 the exponent 0x83 becomes 0x82, so the first guess is already 2.
template <typename Float>
Float SquareRoot(Float x) {
  using O = Ops<Float>;
  if (x.IsZero()) return Float{};
  if (x.negative()) Raise(ErrorCode::kIllegalFunctionCall);
  const int exponent = x.exponent();
  const int halved =
      exponent >= 0x80 ? 0x80 + (exponent - 0x80 + 1) / 2 : 0x80 - (0x80 - exponent) / 2;
  Float guess = WithExponent(x, halved);
  for (int step = 0; step < 32; ++step) {
    const Float sum = O::Add(guess, O::Divide(x, guess));
    // Halving lowers the exponent by one, and exponent 0 stands for zero.
    if (sum.exponent() <= 1) return Float{};
    const Float next = WithExponent(sum, sum.exponent() - 1);
    // Stops once a step reproduces its guess bit for bit; the step limit ends the loop if rounding
    // keeps the guesses from settling.
    if (next == guess) return next;
    guess = next;
  }
  return guess;
}

}  // namespace basic::reference
