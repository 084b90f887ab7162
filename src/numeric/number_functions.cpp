// INT and FIX by clearing the fraction bits of the mantissa, ABS and SGN.
#include "numeric/number_functions.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/number_arithmetic.h"

namespace basic {
namespace {

// Both float types through one template: kBits mantissa bits (leading bit included).
template <typename Float, typename Word, int kBits>
struct FractionBits {
  // The sign bit and the mantissa without its leading bit fill kBits bits, so the exponent byte
  // starts at bit 24 in a single and at bit 56 in a double.
  static constexpr int kExponentShift = kBits;
  static constexpr Word kOne = Word{0x81} << kExponentShift;
  static constexpr Word kMinusOne = kOne | Float::kSignBit;

  // The mantissa bits below the units bit; the value's magnitude is at least 1.
  static Word Mask(Float value) {
    // 2.5 as a single has exponent byte 0x82, hence 2 integer bits and a mask of 22 ones. Having
    // at least one integer bit keeps the mask clear of the sign bit.
    const int integer_bits = value.exponent() - 0x80;
    if (integer_bits >= kBits) return 0;
    return (Word{1} << (kBits - integer_bits)) - 1;
  }

  template <typename Fail>
  static Float Int(Float value, Fail fail) {
    // Must precede the magnitude test, which would turn a zero with its sign bit set into -1.
    if (value.IsZero()) return Float{};
    if (value.exponent() <= 0x80) return value.negative() ? Float{kMinusOne} : Float{};
    const Word mask = Mask(value);
    if (!value.negative() || (value.bits & mask) == 0) return Float{value.bits & ~mask};
    // A negative value with a fraction: one unit more magnitude, the carry running up into
    // the exponent.
    Word mantissa = (value.mantissa() & ~mask) + (mask + 1);
    int exponent = value.exponent();
    // As a single, -2.5 goes from mantissa 0xA00000 to 0xC00000, which is -3, without a carry.
    // -3.5 goes from 0xE00000 to 0x1000000, so the shift gives 0x800000 and the exponent rises to
    // 0x83: -4.
    if (mantissa >> kBits) {
      mantissa >>= 1;
      if (++exponent > 255) [[unlikely]] {
        fail(ErrorCode::kOverflow);
        return {};
      }
    }
    return Float{Word(exponent) << kExponentShift | Float::kSignBit |
                 (mantissa & Float::kMantissaMask)};
  }

  static Float Fix(Float value) {
    // Mask needs a magnitude of at least 1, so smaller values leave here; -0.5 becomes a zero
    // without a sign.
    if (value.exponent() <= 0x80) return Float{};
    return Float{value.bits & ~Mask(value)};
  }
};

using SingleFraction = FractionBits<Single, uint32_t, 24>;
using DoubleFraction = FractionBits<Double, uint64_t, 56>;

}  // namespace

template <typename Fail>
Single SingleInt(Single value, Fail fail) {
  return SingleFraction::Int(value, fail);
}
// The template body is visible only in this source file, so each failure policy that callers use
// needs its instantiation here, or the call does not link.
template Single SingleInt(Single, RaiseFailure);
template Single SingleInt(Single, NoteFailure);

template <typename Fail>
Double DoubleInt(Double value, Fail fail) {
  return DoubleFraction::Int(value, fail);
}
template Double DoubleInt(Double, RaiseFailure);
template Double DoubleInt(Double, NoteFailure);

Single SingleFix(Single value) { return SingleFraction::Fix(value); }
Double DoubleFix(Double value) { return DoubleFraction::Fix(value); }

template <typename Fail>
Number NumberInt(Number value, Fail fail) {
  switch (value.type) {
    case TypeCode::kSingle:
      return Number::Of(SingleInt(value.AsSingle(), fail));
    case TypeCode::kDouble:
      return Number::Of(DoubleInt(value.AsDouble(), fail));
    default:
      return value;
  }
}
template Number NumberInt(Number, RaiseFailure);
template Number NumberInt(Number, NoteFailure);

Number NumberFix(Number value) {
  switch (value.type) {
    case TypeCode::kSingle:
      return Number::Of(SingleFix(value.AsSingle()));
    case TypeCode::kDouble:
      return Number::Of(DoubleFix(value.AsDouble()));
    default:
      return value;
  }
}

Number NumberAbs(Number value) { return value.IsNegative() ? NumberNegate(value) : value; }

int16_t NumberSgn(Number value) {
  // Without this test a zero would fall through to the sign test and give 1 or -1.
  if (value.IsZero()) return 0;
  return value.IsNegative() ? -1 : 1;
}

}  // namespace basic
