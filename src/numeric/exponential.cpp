// LOG for both float types; EXP and the power routine, both computed in double precision.
#include "numeric/exponential.h"

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/float_traits.h"
#include "numeric/number_arithmetic.h"
#include "numeric/whole_power.h"

namespace basic {
namespace {

using double_detail::Add;
using double_detail::Divide;
using double_detail::Multiply;
using double_detail::Pack;
using double_detail::Subtract;
using double_detail::Unpack;
using double_detail::Unpacked;

// ln x for x > 0: x = f 2^n with f in 0.7071..1.4142, log2 f from the series in
// t = (f - 1) / (f + 1), then (log2 f + n) ln 2. Unpacked from f to the result.
template <typename Float>
[[gnu::always_inline]] inline typename FloatTraits<Float>::Unpacked Logarithm(Float x) {
  using Ops = FloatTraits<Float>;
  const bool upper_half = x.mantissa() >= Ops::kOneOverRootTwo.mantissa();
  const int f_exponent = upper_half ? 0x80 : 0x81;
  const auto f = Ops::Unpack(WithExponent(x, f_exponent));
  const auto n = Ops::Unpack(Ops::FromInteger(static_cast<int16_t>(x.exponent() - f_exponent)));
  constexpr auto kOne = Ops::Unpack(Ops::kOne);
  // Every step stays within a few hundred (|t| < 0.18, |n| <= 128): none can overflow.
  const auto t = Ops::DivideInRange(Ops::SubtractInRange(f, kOne), Ops::AddInRange(f, kOne));
  const auto log2_f = OddPolynomial<Ops::kLogCoefficients, true>(t);
  return Ops::MultiplyInRange(Ops::AddInRange(log2_f, n), Ops::Unpack(Ops::kLn2));
}

template <typename Float, typename Fail>
Float CheckedLogarithm(Float x, Fail fail) {
  if (x.IsZero() || x.negative()) [[unlikely]] {
    fail(ErrorCode::kIllegalFunctionCall);
    return Float{};
  }
  return FloatTraits<Float>::Pack(Logarithm(x));
}

// e^x = 2^y with y = x / ln 2, split as 2^n 2^f with n = INT(y + 1/2). Unpacked but for
// the integer conversion, which reads the packed bytes.
//
// 2^y is formed for |x| and only then, for a negative x, replaced by its reciprocal; so a
// negative x whose 2^y passes the largest exponent (y from about 127 to 128) overflows like
// the positive one, although the reciprocal would fit.
template <typename Fail>
Double Exponential(Unpacked x, Fail fail) {
  constexpr Unpacked kOne = Unpack(kDoubleOne);
  const Unpacked y = Multiply({x.field, x.exponent, false}, Unpack(kDoubleOneOverLn2), fail);
  if (y.exponent >= 0x88) {  // y >= 128
    if (x.negative) return Double{};
    fail(ErrorCode::kOverflow);
    return Double{};
  }
  const Unpacked whole = FloatTraits<Double>::Int(Add(y, Unpack(kDoubleHalf), fail), fail);
  const Unpacked f = Subtract(y, whole, fail);
  const int n = IntegerFromDouble(Pack(whole), fail);
  // P(f) approximates 2^(f - 1/2); times root two it is 2^f.
  Unpacked power =
      Multiply(Polynomial<kDoubleExpCoefficients>(f, fail), Unpack(kDoubleRootTwo), fail);
  if (power.exponent + n > 255) [[unlikely]] {
    fail(ErrorCode::kOverflow);
    return Double{};
  }
  power.exponent += n;
  return Pack(x.negative ? Divide(kOne, power, fail) : power);
}

// EXP of either float type, computed in double precision.
template <typename Fail>
Single Exp(Single x, Fail fail) {
  return SingleFromDouble(Exponential(Unpack(DoubleFromSingle(x)), fail), fail);
}
template <typename Fail>
Double Exp(Double x, Fail fail) {
  return Exponential(Unpack(x), fail);
}

// Whether a whole number is odd: its units bit (none beyond the mantissa).
template <typename Float>
bool IsOddWhole(Float value, int mantissa_bits) {
  const int integer_bits = value.exponent() - 0x80;
  if (value.IsZero() || integer_bits < 1 || integer_bits > mantissa_bits) return false;
  return (value.mantissa() >> (mantissa_bits - integer_bits) & 1) != 0;
}

bool IsOddWholeNumber(Number value) {
  switch (value.type) {
    case TypeCode::kInteger:
      return (value.AsInteger() & 1) != 0;
    case TypeCode::kSingle:
      return IsOddWhole(value.AsSingle(), 24);
    default:
      return IsOddWhole(value.AsDouble(), 56);
  }
}

// The operator's rules and the power routine, for every operand pair.
template <typename Fail>
[[gnu::noinline]] Number PowerByRoutine(Number base, Number exponent, Fail fail) {
  if (exponent.IsZero()) return Number::Of(int16_t{1});
  if (base.IsZero()) {
    if (exponent.IsNegative()) fail(ErrorCode::kIllegalFunctionCall);
    return Number::Of(int16_t{0});
  }
  if (base.type == TypeCode::kInteger && exponent.type == TypeCode::kInteger) {
    base = Number::Of(SingleFromInteger(base.AsInteger()));
    exponent = Number::Of(SingleFromInteger(exponent.AsInteger()));
  }
  PromotePair(base, exponent);
  bool negate = false;
  if (base.IsNegative()) {
    if (NumberCompare(NumberInt(exponent, fail), exponent) != 0) {
      fail(ErrorCode::kIllegalFunctionCall);
      return Number{};
    }
    negate = IsOddWholeNumber(exponent);
    base = NumberNegate(base);
  }
  const Number power =
      base.type == TypeCode::kDouble
          ? Number::Of(DoublePowerOfPositive(base.AsDouble(), exponent.AsDouble(), fail))
          : Number::Of(SinglePowerOfPositive(base.AsSingle(), exponent.AsSingle(), fail));
  return negate ? NumberNegate(power) : power;
}

}  // namespace

Single SingleLog(Single x) { return CheckedLogarithm(x, RaiseFailure{}); }
Double DoubleLog(Double x) { return CheckedLogarithm(x, RaiseFailure{}); }

Single SingleExp(Single x) { return Exp(x, RaiseFailure{}); }
Double DoubleExp(Double x) { return Exp(x, RaiseFailure{}); }

template <typename Fail>
Double DoublePowerOfPositive(Double x, Double y, Fail fail) {
  return Exponential(Multiply(Unpack(y), Logarithm(x), fail), fail);
}

template <typename Fail>
Single SinglePowerOfPositive(Single x, Single y, Fail fail) {
  return SingleFromDouble(DoublePowerOfPositive(DoubleFromSingle(x), DoubleFromSingle(y), fail),
                          fail);
}

template <typename Fail>
Number NumberLog(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return CheckedLogarithm(value, f); }, fail);
}
template <typename Fail>
Number NumberExp(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return Exp(value, f); }, fail);
}

// The shortcut first, before the tests for zero (it takes no zero base or exponent); the rest
// out of line, so that the shortcut's path saves no registers.
template <typename Fail>
Number NumberPower(Number base, Number exponent, Fail fail) {
  // The shortcut's bits rather than a Number, so that the result is formed in registers (a
  // Number assembled in memory and read back whole stalls).
  if (const uint32_t bits = ExactWholePowerBits(base, exponent)) return Number::Of(Single{bits});
  return PowerByRoutine(base, exponent, fail);
}

[[gnu::flatten]] Number SingleLogNoted(Single x) {
  bool failed = false;
  const auto value = CheckedLogarithm(x, NoteFailure(failed));
  return NotedResult(failed, value);
}
[[gnu::flatten]] Number SingleExpNoted(Single x) {
  bool failed = false;
  const auto value = Exp(x, NoteFailure(failed));
  return NotedResult(failed, value);
}
// The shortcut takes no flag: it cannot fail.
[[gnu::flatten]] Number NumberPowerNoted(Number base, Number exponent) {
  if (const uint32_t bits = ExactWholePowerBits(base, exponent)) return Number::Of(Single{bits});
  bool failed = false;
  const Number value = PowerByRoutine(base, exponent, NoteFailure(failed));
  return NotedResult(failed, value);
}

#define BASIC_EXPONENTIAL_FOR(Fail)                            \
  template Single SinglePowerOfPositive(Single, Single, Fail); \
  template Double DoublePowerOfPositive(Double, Double, Fail); \
  template Number NumberLog(Number, Fail);                     \
  template Number NumberExp(Number, Fail);                     \
  template Number NumberPower(Number, Number, Fail);
BASIC_EXPONENTIAL_FOR(RaiseFailure)
BASIC_EXPONENTIAL_FOR(NoteFailure)
#undef BASIC_EXPONENTIAL_FOR

}  // namespace basic
