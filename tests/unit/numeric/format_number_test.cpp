// FormatNumber, its listing suffix and digit generator, the 16-bit digit conversions, and
// the round trip through ScanNumber.
#include "numeric/format_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/float_constants.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/word_digits.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::Constant;
using testing_support::DoubleConstant;
using testing_support::SingleConstant;

std::string Show(Number value, SignBlank sign_blank = SignBlank::kOn) {
  const NumberText text = FormatNumber(value, sign_blank);
  return std::string(text.Text().begin(), text.Text().end());
}

std::string ShowDigits(const WordDigits& digits) {
  return std::string(digits.Text().begin(), digits.Text().end());
}

TEST(FormatNumberTest, WritesIntegersSinglesAndDoubles) {
  const Number third = Number::Of(SingleDivide(SingleFromInteger(1), SingleFromInteger(3)));
  const Number two_thirds = Number::Of(SingleDivide(SingleFromInteger(2), SingleFromInteger(3)));
  const Number double_third = Number::Of(DoubleDivide(DoubleFromInteger(1), DoubleFromInteger(3)));
  struct Case {
    Number value;
    const char* text;
  };
  const Case cases[] = {
      {Constant("5"), " 5"},
      {Constant("-5"), "-5"},
      {Constant("0"), " 0"},
      {Constant("-32768"), "-32768"},
      {third, " .333333"},
      {two_thirds, " .666667"},
      {double_third, " .3333333333333333"},
      {Constant("1000000"), " 1E+06"},
      {Constant("999999"), " 999999"},
      {Constant("1234567"), " 1.23457E+06"},
      {Number::Of(DoubleConstant("123456789")), " 123456789"},
      {Constant("0.01"), " .01"},
      {Constant("0.000001"), " .000001"},
      {Constant("0.0000012"), " 1.2E-06"},
      {Constant("0.0000001"), " 1E-07"},
      {Constant("1.5E-10"), " 1.5E-10"},
      {Constant("-1.5E-10"), "-1.5E-10"},
      {Constant("2.5D+20"), " 2.5D+20"},
      {Constant("1E+20"), " 1E+20"},
      {Constant("99999.96"), " 100000"},
      {Constant("123.456"), " 123.456"},
      {Number::Of(Single::Of(0xFF, 0xFF, 0x7F, 0xFF)), " 1.70141E+38"},
      {Number::Of(Single::Of(0x00, 0x00, 0x00, 0x01)), " 2.93874E-39"},
      {Number::Of(Double::Of(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF)),
       " 1.701411834604692D+38"},
      {Number::Of(Single{Single::kSignBit}), " 0"},  // a zero with its sign bit set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.value), c.text);
  }
}

TEST(FormatNumberTest, SignBlankKeepsOrDropsTheLeadingBlankAndABlankAlwaysFollows) {
  EXPECT_EQ(Show(Constant("5"), SignBlank::kOff), "5");
  EXPECT_EQ(Show(Constant("-5"), SignBlank::kOff), "-5");
  EXPECT_EQ(Show(Constant(".5"), SignBlank::kOff), ".5");
  const NumberText text = FormatNumber(Constant("12"), SignBlank::kOn);
  ASSERT_EQ(text.TextWithBlank().size(), 4u);
  EXPECT_EQ(text.TextWithBlank()[3], ' ');
  EXPECT_EQ(FormatNumber(Constant("12"), SignBlank::kOff).TextWithBlank()[2], ' ');
}

TEST(FormatNumberTest, GivesTheListingSuffixThatReadsTheTypeBack) {
  struct Case {
    Number value;
    const char* text;
    uint8_t suffix;
  };
  const Case cases[] = {
      {Constant("100"), "100", 0},
      {Number::Of(SingleConstant("100")), "100", '!'},
      {Number::Of(SingleConstant("0")), "0", '!'},
      {Constant("1.5"), "1.5", 0},
      {Constant("1E+20"), "1E+20", 0},
      {Number::Of(DoubleConstant("1.5")), "1.5", '#'},
      {Number::Of(DoubleConstant("100")), "100", '#'},
      {Constant("2.5D+20"), "2.5D+20", 0},
  };
  for (const Case& c : cases) {
    const NumberText text = FormatNumber(c.value, SignBlank::kOff);
    EXPECT_EQ(std::string(text.Text().begin(), text.Text().end()), c.text);
    EXPECT_EQ(text.listing_suffix, c.suffix) << c.text;
  }
}

TEST(DecimalDigitsTest, GivesTheRoundedDigitsAndThePointPosition) {
  const DecimalDigits pi = DecimalDigitsOf(Number::Of(Single::Of(0xDB, 0x0F, 0x49, 0x82)));
  EXPECT_EQ(std::string(pi.digits.begin(), pi.digits.begin() + pi.count), "314159");
  EXPECT_EQ(pi.point_position, 1);
  EXPECT_FALSE(pi.negative);

  const DecimalDigits small = DecimalDigitsOf(Constant("-0.00125"));
  EXPECT_EQ(std::string(small.digits.begin(), small.digits.begin() + small.count), "125000");
  EXPECT_EQ(small.point_position, -2);
  EXPECT_TRUE(small.negative);

  const DecimalDigits integer = DecimalDigitsOf(Constant("-32768"));
  EXPECT_EQ(std::string(integer.digits.begin(), integer.digits.begin() + integer.count), "327680");
  EXPECT_EQ(integer.point_position, 5);

  const DecimalDigits tenth = DecimalDigitsOf(Number::Of(DoubleConstant("0.1")));
  EXPECT_EQ(std::string(tenth.digits.begin(), tenth.digits.begin() + tenth.count),
            "1000000000000000");
  EXPECT_EQ(tenth.point_position, 0);

  const DecimalDigits zero = DecimalDigitsOf(Number::Of(Double{}));
  EXPECT_TRUE(zero.zero);
  EXPECT_EQ(zero.count, 16);
}

TEST(DecimalDigitsTest, TheTopOfTheDoubleBandRoundsIntoTheNextPowerOfTen) {
  // 999999999999999.953125 is the largest value that is scaled up; times ten it lands on
  // 9999999999999999.5, which rounds to 10^16.
  const Double top = Double::Of(0xFD, 0xFF, 0x9F, 0x31, 0xA9, 0x5F, 0x63, 0xB2);
  const DecimalDigits digits = DecimalDigitsOf(Number::Of(top));
  EXPECT_EQ(std::string(digits.digits.begin(), digits.digits.begin() + digits.count),
            "1000000000000000");
  EXPECT_EQ(digits.point_position, 16);
  EXPECT_EQ(Show(Number::Of(top)), " 1000000000000000");
}

// The single digit generator by its rule, one SingleTimesTen or SingleDivideByTen at a time:
// the digits as a whole number and the point position.
std::pair<uint32_t, int> StepwiseSingleDigits(Single magnitude) {
  const Single upper = Single::Of(0xF7, 0x23, 0x74, 0x94);  // 999999.4375
  const Single lower = Single::Of(0xF9, 0x4F, 0x43, 0x91);  // 99999.9453125
  int scale = 0;
  while (SingleCompare(magnitude, upper) >= 0) {
    magnitude = SingleDivideByTen(magnitude);
    ++scale;
  }
  while (SingleCompare(magnitude, lower) <= 0) {
    magnitude = SingleTimesTen(magnitude);
    --scale;
  }
  const Single rounded = SingleFix(SingleAdd(magnitude, kSingleHalf));
  uint32_t whole = rounded.mantissa() >> (24 - (rounded.exponent() - 0x80));
  if (whole >= 1000000) {
    whole /= 10;
    ++scale;
  }
  return {whole, 6 + scale};
}

void ExpectStepwiseSingleDigits(Single value) {
  const DecimalDigits digits = DecimalDigitsOf(Number::Of(value));
  uint32_t whole = 0;
  for (int d = 0; d < digits.count; ++d) whole = whole * 10 + (digits.digits[d] - '0');
  const auto [want_whole, want_point] = StepwiseSingleDigits(value);
  ASSERT_EQ(whole, want_whole) << std::hex << value.bits;
  ASSERT_EQ(digits.point_position, want_point) << std::hex << value.bits;
}

TEST(DecimalDigitsTest, SinglesScaleAsRepeatedRoundedStepsOfTen) {
  std::mt19937 random(5);
  for (int i = 0; i < 200000; ++i) {
    // Every exponent, with mantissas both random and at the ends of their range.
    const uint32_t exponent = 1 + static_cast<uint32_t>(i % 255);
    uint32_t mantissa = random() & Single::kMantissaMask;
    if (i % 7 == 0) mantissa = Single::kMantissaMask;
    if (i % 7 == 1) mantissa = 0;
    ExpectStepwiseSingleDigits(Single{exponent << 24 | mantissa});
  }
  // Around the band (exponents 91h..94h), where adding one half carries into a new binary
  // place at the top of each exponent, and below it, where one step of ten lands in it.
  for (uint32_t exponent = 0x8D; exponent <= 0x95; ++exponent) {
    for (uint32_t mantissa = 0; mantissa < 4096; ++mantissa) {
      ExpectStepwiseSingleDigits(Single{exponent << 24 | mantissa});
      ExpectStepwiseSingleDigits(Single{exponent << 24 | (Single::kMantissaMask - mantissa)});
    }
  }
}

TEST(WordDigitsTest, WritesDecimalHexadecimalAndOctalWithoutLeadingZeros) {
  EXPECT_EQ(ShowDigits(DecimalWordDigits(0)), "0");
  EXPECT_EQ(ShowDigits(DecimalWordDigits(65535)), "65535");
  EXPECT_EQ(ShowDigits(DecimalWordDigits(100)), "100");
  EXPECT_EQ(ShowDigits(HexWordDigits(0)), "0");
  EXPECT_EQ(ShowDigits(HexWordDigits(0xFFFF)), "FFFF");
  EXPECT_EQ(ShowDigits(HexWordDigits(0x0A0)), "A0");
  EXPECT_EQ(ShowDigits(OctalWordDigits(0)), "0");
  EXPECT_EQ(ShowDigits(OctalWordDigits(0xFFFF)), "177777");
  EXPECT_EQ(ShowDigits(OctalWordDigits(8)), "10");
}

// An unsigned integer of any size, enough to compare binary and decimal quantities exactly.
class BigUnsigned {
 public:
  explicit BigUnsigned(unsigned __int128 value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }
  void MultiplyBy(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void MultiplyByPowerOf(uint32_t base, int count) {
    for (int i = 0; i < count; ++i) MultiplyBy(base);
  }
  bool AtMost(const BigUnsigned& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size();
    return !std::lexicographical_compare(other.limbs_.rbegin(), other.limbs_.rend(),
                                         limbs_.rbegin(), limbs_.rend());
  }

 private:
  std::vector<uint32_t> limbs_;  // lowest first, no leading zero limbs
};

// Whether |a - b| <= halves x 10^unit_exponent / 2 + steps units in the last place of a,
// for two floats of nearly the same magnitude.
template <typename Float, int kBits>
::testing::AssertionResult WithinRoundTripError(Float a, Float b, int unit_exponent, int halves,
                                                int steps) {
  if (a.negative() != b.negative() || a.IsZero() || b.IsZero() ||
      std::abs(a.exponent() - b.exponent()) > 1) {
    return ::testing::AssertionFailure() << "not even close";
  }
  // Both as integers times 2^binary_exponent.
  const int low = std::min(a.exponent(), b.exponent());
  const int binary_exponent = low - 128 - kBits;
  const __int128 scaled_a = static_cast<__int128>(a.mantissa()) << (a.exponent() - low);
  const __int128 scaled_b = static_cast<__int128>(b.mantissa()) << (b.exponent() - low);
  const __int128 difference = scaled_a > scaled_b ? scaled_a - scaled_b : scaled_b - scaled_a;
  // 2 |a - b| - 2 steps ulp(a) <= halves x 10^unit_exponent, in units of 2^binary_exponent.
  const __int128 excess =
      2 * difference - (static_cast<__int128>(2 * steps) << (a.exponent() - low));
  if (excess <= 0) return ::testing::AssertionSuccess();
  BigUnsigned left(static_cast<unsigned __int128>(excess));
  BigUnsigned right(halves);
  if (binary_exponent >= 0) {
    left.MultiplyByPowerOf(2, binary_exponent);
  } else {
    right.MultiplyByPowerOf(2, -binary_exponent);
  }
  if (unit_exponent >= 0) {
    right.MultiplyByPowerOf(10, unit_exponent);
  } else {
    left.MultiplyByPowerOf(10, -unit_exponent);
  }
  if (left.AtMost(right)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "further apart than the rounding allows";
}

// Printing a value and reading the text back: the printed digits are within half a unit of
// the last digit, except that the formatter reaches them and the scanner leaves them by
// steps of ten that each round (up to half a unit in the last binary place, and the errors
// compound slightly). Far from 1 this outgrows the half unit: a double near 1E-38 can come
// back more than two units of its sixteenth digit away.
template <typename Float, int kBits, int kDigits>
void CheckRoundTrip(TypeCode type) {
  using Word = decltype(Float{}.bits);
  std::mt19937_64 random(77);
  for (int i = 0; i < 20000; ++i) {
    const int exponent = 4 + static_cast<int>(random() % 248);
    const Word bits = (static_cast<Word>(random()) & ((Word{1} << kBits) - 1)) |
                      static_cast<Word>(exponent) << kBits;
    const Float value{bits};
    const NumberText text = FormatNumber(Number::Of(value), SignBlank::kOn);
    const Float back{static_cast<Word>(ScanNumber(text.Text(), type).value.bits)};
    const int unit_exponent = DecimalDigitsOf(Number::Of(value)).point_position - kDigits;
    const int steps_of_ten = 2 * std::abs(unit_exponent) + 2;
    ASSERT_TRUE((WithinRoundTripError<Float, kBits>(value, back, unit_exponent, 1, steps_of_ten)))
        << std::string(text.Text().begin(), text.Text().end()) << " from " << std::hex << bits;
    if (std::abs(unit_exponent) <= 2) {  // hardly any scaling: within one unit
      ASSERT_TRUE((WithinRoundTripError<Float, kBits>(value, back, unit_exponent, 2, 0)))
          << std::string(text.Text().begin(), text.Text().end()) << " from " << std::hex << bits;
    }
  }
}

TEST(FormatRoundTripTest, SinglesReadBackWithinOneUnitOfTheLastDigit) {
  CheckRoundTrip<Single, 24, 6>(TypeCode::kSingle);
}

TEST(FormatRoundTripTest, DoublesReadBackWithinOneUnitOfTheLastDigit) {
  CheckRoundTrip<Double, 56, 16>(TypeCode::kDouble);
}

}  // namespace
}  // namespace basic
