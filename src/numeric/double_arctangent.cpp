// The double-precision ATN: reduction by a table of known angles to |t| < tan(7.5 degrees),
// then a series evaluated in 64-bit binary fixed point.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numeric/double_arithmetic.h"
#include "numeric/float_constants.h"
#include "numeric/trigonometry.h"

namespace basic {
namespace {

uint64_t FixedMultiply(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b >> 64);
}

// atan t for 0 <= t < 0.1317: t (1 - a1 t^2 + a2 t^4 - ... + a8 t^16), the bracket computed
// on binary fractions of 64 bits (truncating), then normalised, rounded and multiplied by t.
template <typename Fail>
Double Series(Double t, Fail fail) {
  if (t.IsZero()) return Double{};
  // t as a 64-bit fraction; its exponent is at most 0x7D here, and a t below 2^-64 is 0.
  const int shift = 0x80 - t.exponent();
  const uint64_t fixed_t = shift < 64 ? (t.mantissa() << 8) >> shift : 0;
  const uint64_t t_squared = FixedMultiply(fixed_t, fixed_t);
  uint64_t sum = kArctangentSeriesCoefficients.back();
  for (int i = static_cast<int>(kArctangentSeriesCoefficients.size()) - 2; i >= 0; --i) {
    sum = kArctangentSeriesCoefficients[i] - FixedMultiply(sum, t_squared);
  }
  // The bracket is 1 - below_one: exactly 1 when the correction vanishes, else a fraction
  // above one half that is rounded into a double by its GuardByte.
  const uint64_t below_one = FixedMultiply(sum, t_squared);
  Double bracket = kDoubleOne;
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
  return DoubleMultiply(t, bracket, fail);
}

template <typename Fail>
Double ArctangentOfMagnitude(Double x, Fail fail) {
  const auto& rows = kDoubleArctangentRows;
  if (DoubleCompare(x, rows.front().bound) < 0) return Series(x, fail);
  if (DoubleCompare(x, rows.back().bound) >= 0) {
    return DoubleSubtract(kDoubleArctangentPiOverTwo,
                          Series(DoubleDivide(kDoubleOne, x, fail), fail), fail);
  }
  size_t row = 1;
  while (DoubleCompare(rows[row].bound, x) <= 0) ++row;
  const ArctangentRow& near = rows[row - 1];
  // atan x = a +- atan t with t = |c - x| / (1 + x c), c = tan a.
  const Double difference = DoubleAbs(DoubleSubtract(near.tangent, x, fail));
  const Double t = DoubleDivide(
      difference, DoubleAdd(kDoubleOne, DoubleMultiply(x, near.tangent, fail), fail), fail);
  const Double series = Series(t, fail);
  return DoubleCompare(x, near.tangent) < 0 ? DoubleSubtract(near.angle, series, fail)
                                            : DoubleAdd(near.angle, series, fail);
}

}  // namespace

template <typename Fail>
Double DoubleAtn(Double x, Fail fail) {
  if (x.IsZero()) return Double{};
  const Double result = ArctangentOfMagnitude(DoubleAbs(x), fail);
  return x.negative() ? DoubleNegate(result) : result;
}
template Double DoubleAtn(Double, RaiseFailure);
template Double DoubleAtn(Double, NoteFailure);

}  // namespace basic
