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

template <typename Float>
Float CheckedLogarithm(Float x) {
  if (x.IsZero() || x.negative()) Raise(ErrorCode::kIllegalFunctionCall);
  return FloatTraits<Float>::Pack(Logarithm(x));
}

// e^x = 2^y with y = x / ln 2, split as 2^n 2^f with n = INT(y + 1/2). Unpacked but for
// the integer conversion, which reads the packed bytes.
//
// 2^y is formed for |x| and only then, for a negative x, replaced by its reciprocal; so a
// negative x whose 2^y passes the largest exponent (y from about 127 to 128) overflows like
// the positive one, although the reciprocal would fit.
Double Exponential(Unpacked x) {
  constexpr Unpacked kOne = Unpack(kDoubleOne);
  const Unpacked y = Multiply({x.field, x.exponent, false}, Unpack(kDoubleOneOverLn2));
  if (y.exponent >= 0x88) {  // y >= 128
    if (x.negative) return Double{};
    Raise(ErrorCode::kOverflow);
  }
  const Unpacked whole = FloatTraits<Double>::Int(Add(y, Unpack(kDoubleHalf)));
  const Unpacked f = Subtract(y, whole);
  const int n = IntegerFromDouble(Pack(whole));
  // P(f) approximates 2^(f - 1/2); times root two it is 2^f.
  Unpacked power = Multiply(Polynomial<kDoubleExpCoefficients>(f), Unpack(kDoubleRootTwo));
  if (power.exponent + n > 255) Raise(ErrorCode::kOverflow);
  power.exponent += n;
  return Pack(x.negative ? Divide(kOne, power) : power);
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
[[gnu::noinline]] Number PowerByRoutine(Number base, Number exponent) {
  if (exponent.IsZero()) return Number::Of(int16_t{1});
  if (base.IsZero()) {
    if (exponent.IsNegative()) Raise(ErrorCode::kIllegalFunctionCall);
    return Number::Of(int16_t{0});
  }
  if (base.type == TypeCode::kInteger && exponent.type == TypeCode::kInteger) {
    base = Number::Of(SingleFromInteger(base.AsInteger()));
    exponent = Number::Of(SingleFromInteger(exponent.AsInteger()));
  }
  PromotePair(base, exponent);
  bool negate = false;
  if (base.IsNegative()) {
    if (NumberCompare(NumberInt(exponent), exponent) != 0) Raise(ErrorCode::kIllegalFunctionCall);
    negate = IsOddWholeNumber(exponent);
    base = NumberNegate(base);
  }
  const Number power =
      base.type == TypeCode::kDouble
          ? Number::Of(DoublePowerOfPositive(base.AsDouble(), exponent.AsDouble()))
          : Number::Of(SinglePowerOfPositive(base.AsSingle(), exponent.AsSingle()));
  return negate ? NumberNegate(power) : power;
}

}  // namespace

Single SingleLog(Single x) { return CheckedLogarithm(x); }
Double DoubleLog(Double x) { return CheckedLogarithm(x); }

Single SingleExp(Single x) { return SingleFromDouble(Exponential(Unpack(DoubleFromSingle(x)))); }
Double DoubleExp(Double x) { return Exponential(Unpack(x)); }

Double DoublePowerOfPositive(Double x, Double y) {
  return Exponential(Multiply(Unpack(y), Logarithm(x)));
}

Single SinglePowerOfPositive(Single x, Single y) {
  return SingleFromDouble(DoublePowerOfPositive(DoubleFromSingle(x), DoubleFromSingle(y)));
}

Number NumberLog(Number x) { return ApplyFloatFunction<SingleLog, DoubleLog>(x); }
Number NumberExp(Number x) { return ApplyFloatFunction<SingleExp, DoubleExp>(x); }

// The shortcut first, before the tests for zero (it takes no zero base or exponent); the rest
// out of line, so that the shortcut's path saves no registers.
Number NumberPower(Number base, Number exponent) {
  // The shortcut's bits rather than a Number, so that the result is formed in registers (a
  // Number assembled in memory and read back whole stalls).
  if (const uint32_t bits = ExactWholePowerBits(base, exponent)) return Number::Of(Single{bits});
  return PowerByRoutine(base, exponent);
}

}  // namespace basic
