// The single and double operations and constants under one name each, so that the
// transcendental functions are written once for both types. Internal to the numeric library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/failure.h"
#include "numeric/float_constants.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"

namespace basic {

template <typename Float>
struct FloatTraits;

// INT on the unpacked form, as SingleInt and DoubleInt do it on the packed one: the fraction
// bits cleared, and a negative value with a fraction given one unit more magnitude, the carry
// running up into the exponent. kMantissaBits counts the mantissa bits, the leading one
// included.
template <int kMantissaBits, typename Unpacked, typename Fail>
[[gnu::always_inline]] inline Unpacked UnpackedInt(Unpacked value, Fail fail) {
  using Field = decltype(value.field);
  constexpr Field kTopBit = Field{1} << (sizeof(Field) * 8 - 1);
  if (value.exponent == 0) return {};
  if (value.exponent <= 0x80) return value.negative ? Unpacked{kTopBit, 0x81, true} : Unpacked{};
  const int integer_bits = value.exponent - 0x80;
  if (integer_bits >= kMantissaBits) return value;
  // The units bit sits integer_bits below the top; everything under it is fraction (the
  // extension byte included, which is 0).
  const Field fraction = (kTopBit >> (integer_bits - 1)) - 1;
  if (!value.negative || (value.field & fraction) == 0) {
    return {value.field & ~fraction, value.exponent, value.negative};
  }
  Field field = (value.field & ~fraction) + (fraction + 1);
  int exponent = value.exponent;
  if (field == 0) {  // every whole bit was 1: the carry leaves the top
    field = kTopBit;
    if (++exponent > 255) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
  }
  return {field, exponent, true};
}

template <>
struct FloatTraits<Single> {
  using Word = uint32_t;
  static constexpr int kExponentShift = 24;
  static constexpr int kMantissaBits = 24;

  // Each step that can fail takes the caller's failure policy (numeric/failure.h).
  template <typename Fail>
  static Single Add(Single a, Single b, Fail fail) {
    return SingleAdd(a, b, fail);
  }
  template <typename Fail>
  static Single Subtract(Single a, Single b, Fail fail) {
    return SingleSubtract(a, b, fail);
  }
  template <typename Fail>
  static Single Multiply(Single a, Single b, Fail fail) {
    return SingleMultiply(a, b, fail);
  }
  template <typename Fail>
  static Single Divide(Single a, Single b, Fail fail) {
    return SingleDivide(a, b, fail);
  }
  static int Compare(Single a, Single b) { return SingleCompare(a, b); }
  static Single Negate(Single a) { return SingleNegate(a); }
  static Single Abs(Single a) { return SingleAbs(a); }
  template <typename Fail>
  static Single Int(Single a, Fail fail) {
    return SingleInt(a, fail);
  }
  static Single FromInteger(int16_t value) { return SingleFromInteger(value); }

  // The same operations on the unpacked form, for chains of steps.
  using Unpacked = single_detail::Unpacked;
  static constexpr Unpacked Unpack(Single value) { return single_detail::Unpack(value); }
  static constexpr Single Pack(Unpacked value) { return single_detail::Pack(value); }
  template <typename Fail>
  static Unpacked Add(Unpacked a, Unpacked b, Fail fail) {
    return single_detail::Add<true>(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Subtract(Unpacked a, Unpacked b, Fail fail) {
    return single_detail::Subtract<true>(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Multiply(Unpacked a, Unpacked b, Fail fail) {
    return single_detail::Multiply<true>(a, b, fail);
  }
  using Multiplier = single_detail::Multiplier;
  static constexpr Multiplier Split(Unpacked value) { return single_detail::Split(value); }
  template <typename Fail>
  static Unpacked Multiply(Unpacked a, const Multiplier& b, Fail fail) {
    return single_detail::Multiply<true>(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Divide(Unpacked a, Unpacked b, Fail fail) {
    return single_detail::Divide<true>(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Int(Unpacked a, Fail fail) {
    return UnpackedInt<kMantissaBits>(a, fail);
  }
  // The same steps where the caller knows the result lies far below the largest exponent:
  // without their overflow tests. They cannot fail (a divisor here is never zero).
  static Unpacked AddInRange(Unpacked a, Unpacked b) { return single_detail::Add<false>(a, b); }
  static Unpacked SubtractInRange(Unpacked a, Unpacked b) {
    return single_detail::Subtract<false>(a, b);
  }
  static Unpacked MultiplyInRange(Unpacked a, Unpacked b) {
    return single_detail::Multiply<false>(a, b);
  }
  static Unpacked MultiplyInRange(Unpacked a, const Multiplier& b) {
    return single_detail::Multiply<false>(a, b);
  }
  static Unpacked DivideInRange(Unpacked a, Unpacked b) {
    return single_detail::Divide<false>(a, b);
  }

  static constexpr Single kOne = kSingleOne;
  static constexpr Single kTwoPi = kSingleTwoPi;
  static constexpr Single kPi = kSinglePi;
  static constexpr Single kThreePiOverTwo = kSingleThreePiOverTwo;
  static constexpr Single kPiOverTwo = kSinglePiOverTwo;
  static constexpr Single kOneOverRootTwo = kSingleOneOverRootTwo;
  static constexpr Single kLn2 = kSingleLn2;
  static constexpr const auto& kSineCoefficients = kSingleSineCoefficients;
  static constexpr const auto& kLogCoefficients = kSingleLogCoefficients;
};

template <>
struct FloatTraits<Double> {
  using Word = uint64_t;
  static constexpr int kExponentShift = 56;
  static constexpr int kMantissaBits = 56;

  template <typename Fail>
  static Double Add(Double a, Double b, Fail fail) {
    return DoubleAdd(a, b, fail);
  }
  template <typename Fail>
  static Double Subtract(Double a, Double b, Fail fail) {
    return DoubleSubtract(a, b, fail);
  }
  template <typename Fail>
  static Double Multiply(Double a, Double b, Fail fail) {
    return DoubleMultiply(a, b, fail);
  }
  template <typename Fail>
  static Double Divide(Double a, Double b, Fail fail) {
    return DoubleDivide(a, b, fail);
  }
  static int Compare(Double a, Double b) { return DoubleCompare(a, b); }
  static Double Negate(Double a) { return DoubleNegate(a); }
  static Double Abs(Double a) { return DoubleAbs(a); }
  template <typename Fail>
  static Double Int(Double a, Fail fail) {
    return DoubleInt(a, fail);
  }
  static Double FromInteger(int16_t value) { return DoubleFromInteger(value); }

  // The same operations on the unpacked form, for chains of steps.
  using Unpacked = double_detail::Unpacked;
  static constexpr Unpacked Unpack(Double value) { return double_detail::Unpack(value); }
  static constexpr Double Pack(Unpacked value) { return double_detail::Pack(value); }
  template <typename Fail>
  static Unpacked Add(Unpacked a, Unpacked b, Fail fail) {
    return double_detail::Add(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Subtract(Unpacked a, Unpacked b, Fail fail) {
    return double_detail::Subtract(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Multiply(Unpacked a, Unpacked b, Fail fail) {
    return double_detail::Multiply(a, b, fail);
  }
  using Multiplier = double_detail::Multiplier;
  static constexpr Multiplier Split(Unpacked value) { return double_detail::Split(value); }
  template <typename Fail>
  static Unpacked Multiply(Unpacked a, const Multiplier& b, Fail fail) {
    return double_detail::Multiply(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Divide(Unpacked a, Unpacked b, Fail fail) {
    return double_detail::Divide(a, b, fail);
  }
  template <typename Fail>
  static Unpacked Int(Unpacked a, Fail fail) {
    return UnpackedInt<kMantissaBits>(a, fail);
  }
  // The in-range steps are the checked ones here; in range they cannot fail.
  static Unpacked AddInRange(Unpacked a, Unpacked b) { return double_detail::Add(a, b); }
  static Unpacked SubtractInRange(Unpacked a, Unpacked b) { return double_detail::Subtract(a, b); }
  static Unpacked MultiplyInRange(Unpacked a, Unpacked b) { return double_detail::Multiply(a, b); }
  static Unpacked MultiplyInRange(Unpacked a, const Multiplier& b) {
    return double_detail::Multiply(a, b);
  }
  static Unpacked DivideInRange(Unpacked a, Unpacked b) { return double_detail::Divide(a, b); }

  static constexpr Double kOne = kDoubleOne;
  static constexpr Double kTwoPi = kDoubleTwoPi;
  static constexpr Double kPi = kDoublePi;
  static constexpr Double kThreePiOverTwo = kDoubleThreePiOverTwo;
  static constexpr Double kPiOverTwo = kDoublePiOverTwo;
  static constexpr Double kOneOverRootTwo = kDoubleOneOverRootTwo;
  static constexpr Double kLn2 = kDoubleLn2;
  static constexpr const auto& kSineCoefficients = kDoubleSineCoefficients;
  static constexpr const auto& kLogCoefficients = kDoubleLogCoefficients;
};

// The value with its exponent byte replaced (the value must be non-zero).
template <typename Float>
Float WithExponent(Float value, int exponent) {
  using Word = typename FloatTraits<Float>::Word;
  constexpr int kShift = FloatTraits<Float>::kExponentShift;
  constexpr Word kBelowExponent = (Word{1} << kShift) - 1;
  return Float{(value.bits & kBelowExponent) | static_cast<Word>(exponent) << kShift};
}

// A coefficient table unpacked once, when the program is compiled.
template <const auto& kCoefficients>
inline constexpr auto kUnpackedCoefficients = [] {
  using Float = typename std::remove_cvref_t<decltype(kCoefficients)>::value_type;
  std::array<typename FloatTraits<Float>::Unpacked, kCoefficients.size()> unpacked{};
  for (size_t i = 0; i < unpacked.size(); ++i)
    unpacked[i] = FloatTraits<Float>::Unpack(kCoefficients[i]);
  return unpacked;
}();

// The Horner steps written out one by one, so that each coefficient's exponent and sign are
// constants in its step. kInRange: every step's result is known to lie far below the largest
// exponent (an argument and coefficients of at most a few units), so none tests for overflow.
template <const auto& kCoefficients, bool kInRange, typename Unpacked, typename Fail,
          size_t... kStep>
[[gnu::always_inline]] inline Unpacked HornerSteps(Unpacked x, Fail fail,
                                                   std::index_sequence<kStep...>) {
  using Ops = FloatTraits<typename std::remove_cvref_t<decltype(kCoefficients)>::value_type>;
  const auto& coefficients = kUnpackedCoefficients<kCoefficients>;
  const auto by_x = Ops::Split(x);
  Unpacked sum = coefficients[0];
  if constexpr (kInRange) {
    ((sum = Ops::AddInRange(Ops::MultiplyInRange(sum, by_x), coefficients[kStep + 1])), ...);
  } else {
    ((sum = Ops::Add(Ops::Multiply(sum, by_x, fail), coefficients[kStep + 1], fail)), ...);
  }
  return sum;
}

// Horner's rule in x over a table of coefficients: each step multiplies by x and adds the next
// coefficient, the chain unpacked from the first coefficient to the last step. Always inlined:
// an unpacked value handed across a call is assembled in memory, which costs more than the
// steps save. `fail` is the policy of the steps that test for overflow.
template <const auto& kCoefficients, bool kInRange = false, typename Unpacked,
          typename Fail = RaiseFailure>
[[gnu::always_inline]] inline Unpacked Polynomial(Unpacked x, Fail fail = {}) {
  return HornerSteps<kCoefficients, kInRange>(x, fail,
                                              std::make_index_sequence<kCoefficients.size() - 1>());
}

// y P(y^2): an odd polynomial; kInRange as for the Horner steps (a y of at most a few units).
// y is split once for both of its products: a product has the same bits whichever operand is
// the split one.
template <const auto& kCoefficients, bool kInRange = false, typename Unpacked,
          typename Fail = RaiseFailure>
[[gnu::always_inline]] inline Unpacked OddPolynomial(Unpacked y, Fail fail = {}) {
  using Float = typename std::remove_cvref_t<decltype(kCoefficients)>::value_type;
  using Ops = FloatTraits<Float>;
  const auto by_y = Ops::Split(y);
  if constexpr (kInRange) {
    return Ops::MultiplyInRange(Polynomial<kCoefficients, true>(Ops::MultiplyInRange(y, by_y)),
                                by_y);
  } else {
    return Ops::Multiply(Polynomial<kCoefficients>(Ops::Multiply(y, by_y, fail), fail), by_y, fail);
  }
}

// Applies a float function, called as function(value, fail) for a single or a double, to a
// number in its floating type, an integer taken as a single.
template <typename Function, typename Fail>
Number ApplyFloatFunction(Number x, Function function, Fail fail) {
  if (x.type == TypeCode::kSingle) return Number::Of(function(x.AsSingle(), fail));
  if (x.type == TypeCode::kDouble) return Number::Of(function(x.AsDouble(), fail));
  return Number::Of(function(ToSingle(x, fail), fail));
}

}  // namespace basic
