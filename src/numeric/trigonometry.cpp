// SIN, COS and TAN for both float types, and the single-precision ATN.
#include "numeric/trigonometry.h"

#include "numeric/float_traits.h"

namespace basic {
namespace {

template <typename Float>
Float Sine(Float x) {
  using Ops = FloatTraits<Float>;
  using Unpacked = typename Ops::Unpacked;
  constexpr Unpacked kTwoPi = Ops::Unpack(Ops::kTwoPi);
  // Reduce to 0 <= x' < 2 pi, then fold into -pi/2..pi/2. The folding compares the stored
  // bytes from the exponent down, as unsigned numbers.
  const Unpacked unpacked_x = Ops::Unpack(x);
  const Unpacked turns = Ops::Int(Ops::Divide(unpacked_x, kTwoPi));
  const Unpacked reduced = Ops::Subtract(unpacked_x, Ops::Multiply(kTwoPi, turns));
  const auto reduced_bytes = Ops::Pack(reduced).bits;
  Unpacked folded = reduced;
  if (reduced_bytes >= Ops::kThreePiOverTwo.bits) {
    folded = Ops::Subtract(reduced, kTwoPi);
  } else if (reduced_bytes >= Ops::kPiOverTwo.bits) {
    folded = Ops::Subtract(Ops::Unpack(Ops::kPi), reduced);
  }
  if (folded.exponent == 0) return Float{};
  // The checked steps throughout: an unchecked polynomial for a value folded below 2 runs
  // fewer instructions but was measured slower here.
  return Ops::Pack(
      OddPolynomial<Ops::kSineCoefficients>(Ops::Divide(folded, Ops::Unpack(Ops::kPiOverTwo))));
}

template <typename Float>
Float Cosine(Float x) {
  using Ops = FloatTraits<Float>;
  return Sine(Ops::Add(x, Ops::kPiOverTwo));
}

template <typename Float>
Float Tangent(Float x) {
  using Ops = FloatTraits<Float>;
  const Float sine = Sine(x);
  return Ops::Divide(sine, Cosine(x));
}

}  // namespace

Single SingleSin(Single x) { return Sine(x); }
Double DoubleSin(Double x) { return Sine(x); }
Single SingleCos(Single x) { return Cosine(x); }
Double DoubleCos(Double x) { return Cosine(x); }
Single SingleTan(Single x) { return Tangent(x); }
Double DoubleTan(Double x) { return Tangent(x); }

Single SingleAtn(Single x) {
  if (x.IsZero()) return Single{};
  const Single magnitude = SingleAbs(x);
  // From one half up, atan x = pi/4 + atan((x - 1) / (x + 1)).
  const bool transformed = magnitude.exponent() >= 0x80;
  const Single t = transformed ? SingleDivide(SingleSubtract(magnitude, kSingleOne),
                                              SingleAdd(magnitude, kSingleOne))
                               : magnitude;
  Single result =
      single_detail::Pack(OddPolynomial<kSingleArctangentCoefficients>(single_detail::Unpack(t)));
  if (transformed) result = SingleAdd(result, kSinglePiOverFour);
  return x.negative() ? SingleNegate(result) : result;
}

Number NumberSin(Number x) { return ApplyFloatFunction<SingleSin, DoubleSin>(x); }
Number NumberCos(Number x) { return ApplyFloatFunction<SingleCos, DoubleCos>(x); }
Number NumberTan(Number x) { return ApplyFloatFunction<SingleTan, DoubleTan>(x); }
Number NumberAtn(Number x) { return ApplyFloatFunction<SingleAtn, DoubleAtn>(x); }

}  // namespace basic
