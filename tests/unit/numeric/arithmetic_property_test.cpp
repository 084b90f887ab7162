// Random operand pairs through add, multiply and divide, each result checked against the
// exact result within the error the routines allow: half a unit of rounding plus what the
// missing sticky bit and the omitted partial products can lose. A slip in a carry or a shift
// costs at least a whole unit and shows up here.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/double_arithmetic.h"
#include "numeric/single_arithmetic.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using Int128 = __int128;

constexpr int kIterations = 100000;

// A float value as sign, integer mantissa (leading bit included) and exponent byte:
// value = (-1)^negative x mantissa x 2^(exponent - 128 - bits).
struct Unpacked {
  bool negative;
  Int128 mantissa;
  int exponent;
};
Unpacked Unpack(Single value) { return {value.negative(), value.mantissa(), value.exponent()}; }
Unpacked Unpack(Double value) {
  return {value.negative(), static_cast<Int128>(value.mantissa()), value.exponent()};
}

Int128 Signed(const Unpacked& value) { return value.negative ? -value.mantissa : value.mantissa; }
Int128 Magnitude(Int128 value) { return value < 0 ? -value : value; }

// Error bounds in 1/1024 of a unit in the last place of the result.
struct Bounds {
  int64_t below;  // how far the result may lie under the exact value
  int64_t above;  // and over it
};

// scaled_error / scale is the result minus the exact value in units of the result's last
// place (a magnitude difference for multiply and divide, a signed one for add).
::testing::AssertionResult WithinBounds(Int128 scaled_error, Int128 scale, Bounds bounds) {
  if (Magnitude(scaled_error) > (Int128{1} << 100)) {
    return ::testing::AssertionFailure() << "error far beyond a unit";
  }
  if (scaled_error * 1024 > scale * bounds.above || -scaled_error * 1024 > scale * bounds.below) {
    return ::testing::AssertionFailure()
           << "error of " << static_cast<double>(scaled_error) / static_cast<double>(scale)
           << " units";
  }
  return ::testing::AssertionSuccess();
}

template <typename Float, int kBits>
class OperandSource {
 public:
  using Word = decltype(Float{}.bits);

  // Exponents stay well inside the range so that no result underflows or overflows; the
  // mantissas mix random bits with the patterns that stress carries.
  Float Next() {
    const int exponent = 0x50 + static_cast<int>(random_() % 0x60);
    const Word low_mask = (Word{1} << (kBits - 1)) - 1;
    Word mantissa;
    switch (random_() % 6) {
      case 0:
        mantissa = low_mask;
        break;
      case 1:
        mantissa = 0;
        break;
      case 2:
        mantissa = static_cast<Word>(random_()) & 0xFF;
        break;
      case 3:
        mantissa = (static_cast<Word>(random_()) | (low_mask ^ 0xFF)) & low_mask;
        break;
      default:
        mantissa = static_cast<Word>(random_()) & low_mask;
    }
    const Word sign = (random_() & 1) ? Float::kSignBit : 0;
    return Float{static_cast<Word>(exponent) << kBits | sign | mantissa};
  }
  // A second operand, often of a nearby exponent so that adds cancel and carry.
  Float NextNear(Float other) {
    Float value = Next();
    if (random_() % 3 == 0) {
      const int exponent = other.exponent() + static_cast<int>(random_() % 5) - 2;
      value = Float{(value.bits & ((Word{1} << kBits) - 1)) | static_cast<Word>(exponent) << kBits};
    }
    return value;
  }

 private:
  std::mt19937_64 random_{20240611};
};

template <typename Float, int kBits, Float (*kAdd)(Float, Float)>
void CheckAdds(int ignored_gap, Bounds bounds) {
  OperandSource<Float, kBits> source;
  for (int i = 0; i < kIterations; ++i) {
    const Float left = source.Next();
    const Float right = source.NextNear(left);
    const Float sum = kAdd(left, right);
    const Unpacked a = Unpack(left), b = Unpack(right), r = Unpack(sum);
    const int low = a.exponent < b.exponent ? a.exponent : b.exponent;
    const int high = a.exponent < b.exponent ? b.exponent : a.exponent;
    if (high - low >= ignored_gap) {  // the smaller operand is below every bit that counts
      ASSERT_EQ(sum, a.exponent == high ? left : right);
      continue;
    }
    if (r.exponent == 0) {  // only an exact cancellation gives zero here
      ASSERT_EQ(Signed(a) * (Int128{1} << (a.exponent - low)) +
                    Signed(b) * (Int128{1} << (b.exponent - low)),
                0);
      continue;
    }
    // Everything in units of 2^-scale_shift of the result's last place.
    const int scale_shift = r.exponent > low ? r.exponent - low : 0;
    auto scaled = [&](const Unpacked& v) {
      return Signed(v) * (Int128{1} << (v.exponent - r.exponent + scale_shift));
    };
    const Int128 error = scaled(r) - scaled(a) - scaled(b);
    ASSERT_TRUE(WithinBounds(error, Int128{1} << scale_shift, bounds))
        << std::hex << left.bits << " + " << right.bits << " = " << sum.bits;
  }
}

template <typename Float, int kBits, Float (*kMultiply)(Float, Float)>
void CheckMultiplies(Bounds unshifted, Bounds shifted) {
  OperandSource<Float, kBits> source;
  for (int i = 0; i < kIterations; ++i) {
    const Float left = source.Next();
    const Float right = source.Next();
    const Float result = kMultiply(left, right);
    const Unpacked a = Unpack(left), b = Unpack(right), r = Unpack(result);
    ASSERT_EQ(r.negative, a.negative != b.negative);
    const Int128 product = a.mantissa * b.mantissa;
    const int shift = a.exponent + b.exponent - 128 - kBits - r.exponent;  // product / 2^-shift
    const Int128 scale = Int128{1} << -shift;
    const bool was_shifted = product < (Int128{1} << (2 * kBits - 1));
    ASSERT_TRUE(
        WithinBounds(r.mantissa * scale - product, scale, was_shifted ? shifted : unshifted))
        << std::hex << left.bits << " * " << right.bits << " = " << result.bits;
  }
}

template <typename Float, int kBits, Float (*kDivide)(Float, Float)>
void CheckDivides(Bounds bounds) {
  OperandSource<Float, kBits> source;
  for (int i = 0; i < kIterations; ++i) {
    const Float left = source.Next();
    const Float right = source.Next();
    const Float result = kDivide(left, right);
    const Unpacked a = Unpack(left), b = Unpack(right), r = Unpack(result);
    ASSERT_EQ(r.negative, a.negative != b.negative);
    // exact quotient in units of the result: a.mantissa / b.mantissa x 2^shift
    const int shift = a.exponent - b.exponent - r.exponent + 128 + kBits;
    ASSERT_TRUE(WithinBounds(r.mantissa * b.mantissa - (a.mantissa << shift), b.mantissa, bounds))
        << std::hex << left.bits << " / " << right.bits << " = " << result.bits;
  }
}

// The bits dropped below the extension byte cost less than 2^-7 of a unit after at most
// one bit of normalisation; rounding on the extension byte adds up to a half.
constexpr Bounds kAddBounds{520, 520};

TEST(ArithmeticPropertyTest, SingleAddIsWithinHalfAUnitAndTheLostBits) {
  CheckAdds<Single, 24, SingleAdd>(31, kAddBounds);
}

TEST(ArithmeticPropertyTest, DoubleAddIsWithinHalfAUnitAndTheLostBits) {
  CheckAdds<Double, 56, DoubleAdd>(63, kAddBounds);
}

// The three omitted byte products are below 2^16 + 2^25 of the 48-bit product: up to two
// units of the result, four when the product needed the normalising shift. They only ever
// make the result smaller.
TEST(ArithmeticPropertyTest, SingleMultiplyLosesNoMoreThanTheOmittedProducts) {
  CheckMultiplies<Single, 24, SingleMultiply>(Bounds{2564, 512}, Bounds{4616, 512});
}

// The omitted word products and the dropped low words stay below 8 x 2^64 of the 128-bit
// product, a thirty-second of a unit; the rounding constant 0x82 (0x84 after the shift) lies
// a little above the half to make up for it.
TEST(ArithmeticPropertyTest, DoubleMultiplyIsWithinTheRoundingConstant) {
  CheckMultiplies<Double, 56, DoubleMultiply>(Bounds{536, 520}, Bounds{560, 528});
}

// The truncated quotient is rounded on its next bit, so the divide is within half a unit.
TEST(ArithmeticPropertyTest, SingleDivideIsWithinHalfAUnit) {
  CheckDivides<Single, 24, SingleDivide>(Bounds{512, 512});
}

TEST(ArithmeticPropertyTest, DoubleDivideIsWithinHalfAUnit) {
  CheckDivides<Double, 56, DoubleDivide>(Bounds{512, 512});
}

}  // namespace
}  // namespace basic
