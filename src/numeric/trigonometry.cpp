// SIN, COS and TAN for both float types, and the single-precision ATN.
#include "numeric/trigonometry.h"

#include <type_traits>

#include "numeric/float_traits.h"

namespace basic {
namespace {

// The sine comes from one odd polynomial over a quarter turn either side of zero, so the work here
// is bringing x into that range. Each step reports to fail, and with a policy that returns, the
// remaining steps still run.
template <typename Float, typename Fail>
Float Sine(Float x, Fail fail) {
  using Ops = FloatTraits<Float>;
  using Unpacked = typename Ops::Unpacked;
  constexpr Unpacked kTwoPi = Ops::Unpack(Ops::kTwoPi);
  // Reduce to 0 <= x' < 2 pi, then fold into -pi/2..pi/2. The folding compares the stored
  // bytes from the exponent down, as unsigned numbers.
  const Unpacked unpacked_x = Ops::Unpack(x);
  // Int has to round down for the range above to hold with a negative x. For x = -1 the quotient
  // is about -0.159 and turns is -1, so reduced is about 5.283, which the first fold brings back
  // to -1.
  const Unpacked turns = Ops::Int(Ops::Divide(unpacked_x, kTwoPi, fail), fail);
  const Unpacked reduced = Ops::Subtract(unpacked_x, Ops::Multiply(kTwoPi, turns, fail), fail);
  const auto reduced_bytes = Ops::Pack(reduced).bits;
  Unpacked folded = reduced;
  // Comparing bytes as unsigned numbers gives numeric order because reduced is not negative and
  // the exponent is the top byte.
  if (reduced_bytes >= Ops::kThreePiOverTwo.bits) {
    folded = Ops::Subtract(reduced, kTwoPi, fail);
  } else if (reduced_bytes >= Ops::kPiOverTwo.bits) {
    // sin(pi - r) equals sin r, so 3 folds to about 0.142 and 4 to about -0.858.
    folded = Ops::Subtract(Ops::Unpack(Ops::kPi), reduced, fail);
  }
  // An exponent of 0 means the value is zero, and the sine is then exactly zero without the
  // series.
  if (folded.exponent == 0) return Float{};
  // The checked steps throughout: an unchecked polynomial for a value folded below 2 runs
  // fewer instructions but was measured slower here.
  return Ops::Pack(OddPolynomial<Ops::kSineCoefficients>(
      Ops::Divide(folded, Ops::Unpack(Ops::kPiOverTwo), fail), fail));
}

// Uses cos x = sin(x + pi/2). The sum is rounded in the argument's own type before Sine reduces
// it.
template <typename Float, typename Fail>
Float Cosine(Float x, Fail fail) {
  using Ops = FloatTraits<Float>;
  return Sine(Ops::Add(x, Ops::kPiOverTwo, fail), fail);
}

// Sine and cosine are each reduced separately. Where the cosine comes out as zero, the final
// division is what reports the failure.
template <typename Float, typename Fail>
Float Tangent(Float x, Fail fail) {
  using Ops = FloatTraits<Float>;
  const Float sine = Sine(x, fail);
  return Ops::Divide(sine, Cosine(x, fail), fail);
}

}  // namespace

Single SingleSin(Single x) { return Sine(x, RaiseFailure{}); }
Double DoubleSin(Double x) { return Sine(x, RaiseFailure{}); }
Single SingleCos(Single x) { return Cosine(x, RaiseFailure{}); }
Double DoubleCos(Double x) { return Cosine(x, RaiseFailure{}); }
Single SingleTan(Single x) { return Tangent(x, RaiseFailure{}); }
Double DoubleTan(Double x) { return Tangent(x, RaiseFailure{}); }

// The series sees a reduced argument t: from one half up t runs from -1/3 (at 0.5) towards 1, and
// below that it is the magnitude itself. Working on the magnitude lets one threshold serve both
// signs.
template <typename Fail>
Single SingleAtn(Single x, Fail fail) {
  if (x.IsZero()) return Single{};
  const Single magnitude = SingleAbs(x);
  // From one half up, atan x = pi/4 + atan((x - 1) / (x + 1)).
  const bool transformed = magnitude.exponent() >= 0x80;
  const Single t = transformed ? SingleDivide(SingleSubtract(magnitude, kSingleOne, fail),
                                              SingleAdd(magnitude, kSingleOne, fail), fail)
                               : magnitude;
  Single result = single_detail::Pack(
      OddPolynomial<kSingleArctangentCoefficients>(single_detail::Unpack(t), fail));
  if (transformed) result = SingleAdd(result, kSinglePiOverFour, fail);
  // The arctangent is odd, so the sign removed above is put back last, after pi/4 has been added.
  return x.negative() ? SingleNegate(result) : result;
}

template <typename Fail>
Number NumberSin(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return Sine(value, f); }, fail);
}
template <typename Fail>
Number NumberCos(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return Cosine(value, f); }, fail);
}
template <typename Fail>
Number NumberTan(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return Tangent(value, f); }, fail);
}
template <typename Fail>
Number NumberAtn(Number x, Fail fail) {
  return ApplyFloatFunction(
      x,
      [](auto value, Fail f) {
        // The two precisions use different arctangent routines, so the branch is chosen at compile
        // time from the type that ApplyFloatFunction passes in.
        if constexpr (std::is_same_v<decltype(value), Single>) {
          return SingleAtn(value, f);
        } else {
          return DoubleAtn(value, f);
        }
      },
      fail);
}

// The policy records a failure in the local flag, so the flag must be read after the calculation
// has finished. The flatten attribute asks for the calls to be inlined into this body.
[[gnu::flatten]] Number SingleSinNoted(Single x) {
  bool failed = false;
  const auto value = Sine(x, NoteFailure(failed));
  return NotedResult(failed, value);
}
[[gnu::flatten]] Number SingleCosNoted(Single x) {
  bool failed = false;
  const auto value = Cosine(x, NoteFailure(failed));
  return NotedResult(failed, value);
}
[[gnu::flatten]] Number SingleTanNoted(Single x) {
  bool failed = false;
  const auto value = Tangent(x, NoteFailure(failed));
  return NotedResult(failed, value);
}
[[gnu::flatten]] Number SingleAtnNoted(Single x) {
  bool failed = false;
  const auto value = SingleAtn(x, NoteFailure(failed));
  return NotedResult(failed, value);
}

// The template bodies live in this source file, so other files can link only to the instantiations
// listed here. A new failure policy needs its own line below.
#define BASIC_TRIGONOMETRY_FOR(Fail)       \
  template Single SingleAtn(Single, Fail); \
  template Number NumberSin(Number, Fail); \
  template Number NumberCos(Number, Fail); \
  template Number NumberTan(Number, Fail); \
  template Number NumberAtn(Number, Fail);
BASIC_TRIGONOMETRY_FOR(RaiseFailure)
BASIC_TRIGONOMETRY_FOR(NoteFailure)
#undef BASIC_TRIGONOMETRY_FOR

}  // namespace basic
