// INT, FIX, ABS, SGN and unary minus on every numeric type, and the promoted arithmetic
// the evaluator calls.
#include "numeric/number_functions.h"

#include <gtest/gtest.h>

#include "numeric/conversion.h"
#include "numeric/number_arithmetic.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::Constant;
using testing_support::DoubleConstant;
using testing_support::ErrorOf;
using testing_support::SingleConstant;

// Runs the numeric functions and the mixed-type operators on values written as constants, falling
// back to raw bytes where the exact pattern matters. INT and FIX differ only for negatives with a
// fraction, where INT goes one further from zero. Negation and ABS share the -32768 case, whose
// result needs a single, and comparison has to undo the difference that negation makes between two
// zeros.
TEST(NumberIntTest, ClearsTheFractionAndRoundsNegativesDown) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // A negative moves down only if a fraction was really removed, so -2 stays -2 while -2.5 becomes
  // -3. 1E20 has no fraction bits within its mantissa and passes through unchanged.
  const Case cases[] = {
      {"2.5", "2"},     {"-2.5", "-3"},
      {"-0.5", "-1"},   {"0.5", "0"},
      {"-2", "-2"},     {"2.9", "2"},
      {"-1", "-1"},     {"-65535.5", "-65536"},
      {"1E20", "1E20"}, {"-8388607.5", "-8388608"},  // the added unit carries into the exponent
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleInt(SingleConstant(c.value)), SingleConstant(c.expected)) << c.value;
  }
  EXPECT_EQ(SingleInt(SingleConstant("-0.5")), Single::Of(0x00, 0x00, 0x80, 0x81));
  // An exponent byte of 0 means zero whatever the other bytes hold, and the result must have those
  // leftover bytes cleared too.
  EXPECT_EQ(SingleInt(Single::Of(0x12, 0x34, 0xD6, 0x00)), Single{});  // a zero is cleared
  EXPECT_EQ(DoubleInt(DoubleConstant("-2.25")), DoubleConstant("-3"));
  // 123456789 needs 27 bits, more than a single's 24-bit mantissa, so these cases would lose their
  // last digits if the work were done in single precision.
  EXPECT_EQ(DoubleInt(DoubleConstant("123456789.75")), DoubleConstant("123456789"));
  EXPECT_EQ(DoubleInt(DoubleConstant("-123456789.75")), DoubleConstant("-123456790"));
  EXPECT_EQ(NumberInt(Constant("-7")), Constant("-7"));
}

TEST(NumberFixTest, TruncatesTowardZero) {
  EXPECT_EQ(SingleFix(SingleConstant("-2.5")), SingleConstant("-2"));
  EXPECT_EQ(SingleFix(SingleConstant("2.9")), SingleConstant("2"));
  // Truncating a negative fraction must leave the all-zero pattern, with no sign bit remaining.
  EXPECT_EQ(SingleFix(SingleConstant("-0.9")), Single{});
  EXPECT_EQ(SingleFix(SingleConstant("1E10")), SingleConstant("1E10"));
  EXPECT_EQ(DoubleFix(DoubleConstant("-99.99")), DoubleConstant("-99"));
  // The result is a double zero, so truncation keeps the operand's type even when nothing is left
  // of the value.
  EXPECT_EQ(NumberFix(Number::Of(DoubleConstant("0.75"))), Number::Of(Double{}));
  EXPECT_EQ(NumberFix(Constant("-3")), Constant("-3"));
}

TEST(NumberAbsSgnTest, NegateAsUnaryMinusAndGiveAnIntegerSign) {
  // The integer range ends at 32767, so the magnitude of -32768 is returned as the single 32768.
  EXPECT_EQ(NumberAbs(Constant("-32768")), Number::Of(SingleFromUnsignedWord(32768)));
  EXPECT_EQ(NumberAbs(Constant("-5")), Constant("5"));
  EXPECT_EQ(NumberAbs(Constant("-2.5")), Constant("2.5"));
  EXPECT_EQ(NumberAbs(Number::Of(DoubleConstant("-2.5"))), Number::Of(DoubleConstant("2.5")));
  EXPECT_EQ(NumberSgn(Constant("-0.001")), -1);
  EXPECT_EQ(NumberSgn(Constant("0")), 0);
  // The sign bit alone does not make a number negative: zero is decided by the exponent first.
  EXPECT_EQ(NumberSgn(Number::Of(Single{Single::kSignBit})), 0);
  EXPECT_EQ(NumberSgn(Number::Of(DoubleConstant("1D-30"))), 1);
}

TEST(NumberNegateTest, FlipsTheSignBitOrNegatesTheInteger) {
  EXPECT_EQ(NumberNegate(Constant("-32768")), Number::Of(SingleFromUnsignedWord(32768)));
  EXPECT_EQ(NumberNegate(Constant("32767")), Constant("-32767"));
  EXPECT_EQ(NumberNegate(Constant("1.5")), Constant("-1.5"));
  // Negation flips the bit even on zero, so the two zeros differ in bits, and the comparison that
  // follows must still call them equal.
  EXPECT_EQ(NumberNegate(Number::Of(Single{})), Number::Of(Single{Single::kSignBit}));
  EXPECT_EQ(NumberCompare(Number::Of(Single{}), NumberNegate(Number::Of(Single{}))), 0);
}

// Two integers multiply as integers and widen only on overflow, as with 200 x 200, but division
// gives a fraction even for integer operands: 1 / 4 is 0.25.
TEST(NumberArithmeticTest, PromotesToTheWiderTypeFirst) {
  EXPECT_EQ(NumberAdd(Constant("1"), Constant("0.5")), Constant("1.5"));
  EXPECT_EQ(NumberAdd(Constant("1"), Number::Of(DoubleConstant("0.5"))),
            Number::Of(DoubleConstant("1.5")));
  EXPECT_EQ(NumberMultiply(Constant("200"), Constant("200")), Constant("40000"));
  EXPECT_EQ(NumberDivide(Constant("1"), Constant("4")), Constant("0.25"));
  // The zero dividend is decided before the zero divisor, so this gives a single zero while 1 / 0
  // below is an error.
  EXPECT_EQ(NumberDivide(Constant("0"), Constant("0")), Number::Of(Single{}));
  EXPECT_EQ(NumberSubtract(Constant("1"), Constant("2")), Constant("-1"));
  EXPECT_EQ(NumberCompare(Constant("2"), Number::Of(DoubleConstant("2.5"))), -1);
  EXPECT_EQ(NumberCompare(Constant("-1"), Constant("-2")), 1);
  EXPECT_EQ(NumberCompare(Constant("3"), Constant("3.0")), 0);
  EXPECT_EQ(ErrorOf([] { NumberDivide(Constant("1"), Constant("0")); }),
            ErrorCode::kDivisionByZero);
  // The product 1E39 lies beyond the largest single, about 1.7E38, and there is no step up to
  // double to hold it.
  EXPECT_EQ(ErrorOf([] { NumberMultiply(Constant("1E38"), Constant("10")); }),
            ErrorCode::kOverflow);
}

}  // namespace
}  // namespace basic
