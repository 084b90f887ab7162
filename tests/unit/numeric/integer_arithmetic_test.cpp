// Integer sums and products that leave 16 bits and continue in single precision, and the
// integer quotient and remainder with their -32768 cases.
#include "numeric/integer_arithmetic.h"

#include <gtest/gtest.h>

#include "numeric/conversion.h"
#include "numeric/number_arithmetic.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::ErrorOf;

// Checks where 16-bit integer arithmetic stays an integer and where it goes on as a single, using
// Int and SingleOf to build the two kinds of expected Number. Sums, products and differences widen
// when they leave the range, while the quotient has no wider form and reports an overflow instead.
Number Int(int16_t value) { return Number::Of(value); }
// The magnitude passes through an unsigned word, so value must lie within -65535 to 65535. That is
// why -65536 and 2^30 are spelled out as bytes in the tests below.
Number SingleOf(int32_t value) {
  const Single magnitude =
      SingleFromUnsignedWord(static_cast<uint16_t>(value < 0 ? -value : value));
  return Number::Of(value < 0 ? Single{magnitude.bits | Single::kSignBit} : magnitude);
}

// The cases sit on both sides of the limits: 181 x 181 = 32761 still fits, and -256 x 128 = -32768
// fits although 256 x 128 = 32768 does not.
TEST(IntegerArithmeticTest, SumsAndProductsOverflowIntoSingles) {
  EXPECT_EQ(IntegerAdd(32767, 1), SingleOf(32768));
  EXPECT_EQ(IntegerAdd(-32767, -2), SingleOf(-32769));
  EXPECT_EQ(IntegerAdd(-32768, -32768), Number::Of(Single::Of(0, 0, 0x80, 0x91)));  // -65536
  EXPECT_EQ(IntegerAdd(-32768, 32767), Int(-1));
  EXPECT_EQ(IntegerMultiply(256, 128), SingleOf(32768));
  EXPECT_EQ(IntegerMultiply(181, 181), Int(32761));
  EXPECT_EQ(IntegerMultiply(200, 200), SingleOf(40000));
  EXPECT_EQ(IntegerMultiply(-256, 128), Int(-32768));
  EXPECT_EQ(IntegerMultiply(-32768, -32768), Number::Of(Single::Of(0, 0, 0, 0x9F)));  // 2^30
}

TEST(IntegerArithmeticTest, SubtractionIsAdditionOfTheNegatedOperand) {
  EXPECT_EQ(NumberSubtract(Int(-32767), Int(2)), SingleOf(-32769));
  EXPECT_EQ(NumberSubtract(Int(5), Int(7)), Int(-2));
  // -(-32768) is the single 32768, so even a result that would fit is a single.
  EXPECT_EQ(NumberSubtract(Int(-1), Int(-32768)), SingleOf(32767));
}

// Each row satisfies left = quotient x right + remainder, for example -7 = -3 x 2 + -1.
TEST(IntegerArithmeticTest, QuotientTruncatesAndRemainderTakesTheDividendsSign) {
  struct Case {
    int16_t left, right, quotient, remainder;
  };
  const Case cases[] = {
      {7, 2, 3, 1}, {-7, 2, -3, -1},        {7, -2, -3, 1},         {-7, -2, 3, -1},
      {0, 5, 0, 0}, {-32768, 1, -32768, 0}, {-32768, 2, -16384, 0}, {32767, -32768, 0, 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerQuotient(c.left, c.right), c.quotient) << c.left << " \\ " << c.right;
    EXPECT_EQ(IntegerRemainder(c.left, c.right), c.remainder) << c.left << " MOD " << c.right;
  }
  // The quotient would be 32768, one past the largest integer, yet the remainder of the same
  // operands is a plain 0.
  EXPECT_EQ(ErrorOf([] { IntegerQuotient(-32768, -1); }), ErrorCode::kOverflow);
  EXPECT_EQ(IntegerRemainder(-32768, -1), 0);
  // A zero dividend does not hide the zero divisor here, unlike 0 / 0 in the floating-point
  // division, which gives 0.
  EXPECT_EQ(ErrorOf([] { IntegerQuotient(0, 0); }), ErrorCode::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { IntegerRemainder(5, 0); }), ErrorCode::kDivisionByZero);
}

}  // namespace
}  // namespace basic
