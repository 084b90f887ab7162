// SQR: Newton steps g' = (g + x / g) / 2 until two successive guesses agree in every byte.
#include "numeric/square_root.h"

#include "errors/basic_error.h"
#include "numeric/float_traits.h"

namespace basic {
namespace {

// The first guess is within a factor of two of the root, so a handful of steps converge;
// the bound only guards against two guesses that the rounding makes alternate for ever.
constexpr int kMaxNewtonSteps = 32;

template <typename Float, typename Fail>
Float SquareRoot(Float x, Fail fail) {
  using Ops = FloatTraits<Float>;
  if (x.IsZero()) return Float{};
  if (x.negative()) [[unlikely]] {
    fail(ErrorCode::kIllegalFunctionCall);
    return Float{};
  }
  const int exponent = x.exponent();
  const int halved =
      exponent >= 0x80 ? 0x80 + (exponent - 0x80 + 1) / 2 : 0x80 - (0x80 - exponent) / 2;
  Float guess = WithExponent(x, halved);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const Float sum = Ops::Add(guess, Ops::Divide(x, guess, fail), fail);
    if (sum.exponent() <= 1) return Float{};  // halving it leaves 0
    const Float next = WithExponent(sum, sum.exponent() - 1);
    if (next == guess) return next;
    guess = next;
  }
  return guess;
}

}  // namespace

Single SingleSqr(Single x) { return SquareRoot(x, RaiseFailure{}); }
Double DoubleSqr(Double x) { return SquareRoot(x, RaiseFailure{}); }
template <typename Fail>
Number NumberSqr(Number x, Fail fail) {
  return ApplyFloatFunction(
      x, [](auto value, Fail f) { return SquareRoot(value, f); }, fail);
}
[[gnu::flatten]] Number SingleSqrNoted(Single x) {
  bool failed = false;
  const auto value = SquareRoot(x, NoteFailure(failed));
  return NotedResult(failed, value);
}

template Number NumberSqr(Number, RaiseFailure);
template Number NumberSqr(Number, NoteFailure);

}  // namespace basic
