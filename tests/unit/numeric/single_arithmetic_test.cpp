// Single-precision arithmetic pinned to the bytes the routines produce: the extension byte
// without a sticky bit, the partial products the multiply leaves out, the restoring divide,
// the exponent limits and the comparison.
#include "numeric/single_arithmetic.h"

#include <gtest/gtest.h>

#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::ErrorOf;
using testing_support::SingleConstant;

// Feeds raw 32-bit patterns and parsed constants to the single-precision routines and checks the
// exact bits, the ordering or the error code that comes back. A pattern reads from the top as
// exponent byte, sign bit and 23 mantissa bits, so 0x81000000 is 0.5 x 2^(0x81 - 0x80) = 1. The
// leading mantissa bit is implied, and the sign takes its place. Most cases run through tables
// whose label names the failing row; those that raise go through ErrorOf, since they yield no
// value to compare.
constexpr Single kOne = Single::Of(0x00, 0x00, 0x00, 0x81);
constexpr Single kLargest = Single::Of(0xFF, 0xFF, 0x7F, 0xFF);
constexpr Single kSmallest = Single::Of(0x00, 0x00, 0x00, 0x01);  // 2^-128

struct BinaryCase {
  uint32_t left, right, expected;
  const char* what;
};

TEST(SingleAddTest, MatchesTheRoutineBitForBit) {
  const BinaryCase cases[] = {
      {0x81000000, 0x81000000, 0x82000000, "1 + 1"},
      {0x81000000, 0x69000000, 0x81000001, "1 + 2^-24: the half rounds up"},
      {0x81000000, 0x68000000, 0x81000000, "1 + 2^-25 is 1"},
      {0x81000000, 0x50000000, 0x81000000, "a 49-bit exponent gap leaves the larger"},
      {0x81000000, 0x81800000, 0x00000000, "1 - 1"},
      {0x81400000, 0x81A00000, 0x7F000000, "1.5 - 1.25 normalises"},
      {0x81200000, 0x81C00000, 0x7F800000, "1.25 - 1.5 borrows and flips the sign"},
      {0x80400000, 0x80400000, 0x81400000, ".75 + .75 carries out of the top"},
      {0x817FFFFF, 0x69000000, 0x82000000, "the rounding carries into the exponent"},
      // 1 - 2^-25 (1 + 2^-23): the bits beyond the extension byte are dropped, so the result
      // rounds up to 1 although the exact difference lies below the half.
      {0x81000000, 0x68800001, 0x81000000, "no sticky bit"},
      {0x01000001, 0x01800000, 0x00000000, "a difference below the smallest exponent is 0"},
      {0x00123456, 0x83200000, 0x83200000, "a zero left operand gives the right one"},
      {0x83200000, 0x00800000, 0x83200000, "a zero right operand gives the left one"},
  };
  // Both operand orders must give the same bits. In the "no sticky bit" row the smaller mantissa
  // 800001 moves down 25 places and leaves 40 in the extension byte; 80000000 - 40 = 7FFFFFC0
  // normalises to FFFFFF80, and the extension byte 80 rounds that up to 1.
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(SingleAdd(Single{c.left}, Single{c.right}), Single{c.expected}) << c.what;
    EXPECT_EQ(SingleAdd(Single{c.right}, Single{c.left}), Single{c.expected}) << c.what;
  }
  EXPECT_EQ(ErrorOf([] { SingleAdd(kLargest, kLargest); }), ErrorCode::kOverflow);
  EXPECT_EQ(SingleSubtract(SingleConstant("10"), SingleConstant("2.5")), SingleConstant("7.5"));
}

TEST(SingleMultiplyTest, LeavesOutTheThreeLowestPartialProducts) {
  const BinaryCase cases[] = {
      {0x82000000, 0x82400000, 0x83400000, "2 x 3"},
      {0x82000000, 0x82C00000, 0x83C00000, "2 x -3"},
      // (2 - 2^-23)^2: the exact square rounds to mantissa FFFFFE, but the omitted products
      // a0 b0, a0 b1 and a1 b0 take two more units off.
      {0x817FFFFF, 0x817FFFFF, 0x827FFFFC, "all-ones mantissas"},
      {0x811E759F, 0x814BDBA8, 0x817C5E76, "one unit below the exact rounding"},
      {0xFF000000, 0x81000000, 0xFF000000, "an exponent sum of 256 is carried and normalised"},
      {0x01000000, 0x7F000000, 0x00000000, "a result exponent of 0 or below is 0"},
      {0x02000000, 0x7F000000, 0x00000000, "the normalising shift reaching exponent 0 is 0"},
      {0x00000000, 0x81000000, 0x00000000, "0 x 1"},
  };
  // Swapping the operands turns a0 b1 into a1 b0, so the omitted set stays the same and both
  // orders must agree. The omission can cost almost two units: for all-ones mantissas it is
  // 33357825 / 2^24, about 1.99.
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(SingleMultiply(Single{c.left}, Single{c.right}), Single{c.expected}) << c.what;
    EXPECT_EQ(SingleMultiply(Single{c.right}, Single{c.left}), Single{c.expected}) << c.what;
  }
  // .75 x .75 = .5625 needs no normalising shift, so the exponent sum FF + 81 - 80 stays at 0x100
  // and overflows. In the FF000000 x 1 row the shift brings the same sum back to FF.
  EXPECT_EQ(ErrorOf([] { SingleMultiply(Single{0xFF400000}, Single{0x81400000}); }),
            ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { SingleMultiply(SingleConstant("1E38"), SingleConstant("10")); }),
            ErrorCode::kOverflow);
}

TEST(SingleDivideTest, ProducesTwentyFiveQuotientBitsAndRoundsOnTheLast) {
  const BinaryCase cases[] = {
      {0x81000000, 0x82400000, 0x7F2AAAAB, "1 / 3"},
      {0x82000000, 0x82400000, 0x802AAAAB, "2 / 3"},
      {0x81000000, 0x84200000, 0x7D4CCCCD, "1 / 10"},
      {0x81400000, 0x81000000, 0x81400000, "1.5 / 1: dividend not below the divisor"},
      {0x81000000, 0x81400000, 0x802AAAAB, "1 / 1.5"},
      {0x81000000, 0x81C00000, 0x80AAAAAB, "1 / -1.5"},
      {0x00000000, 0x81000000, 0x00000000, "0 / 1"},
      {0x00000000, 0x00000000, 0x00000000, "0 / 0 is 0"},
      {0x02000000, 0x84000000, 0x00000000, "underflow is 0"},
  };
  // One order here, as division does not commute. For 1 / 3 the first 24 quotient bits are AAAAAA
  // and the 25th is 1, so the mantissa rounds up to AAAAAB.
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(SingleDivide(Single{c.left}, Single{c.right}), Single{c.expected}) << c.what;
  }
  // Together with the 0 / 0 row this pins the precedence: a zero dividend gives 0 even when the
  // divisor is zero too.
  EXPECT_EQ(ErrorOf([] { SingleDivide(kOne, Single{}); }), ErrorCode::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { SingleDivide(kLargest, Single{0x80000000}); }), ErrorCode::kOverflow);
  EXPECT_EQ(SingleDivide(SingleConstant("1E-38"), SingleConstant("1E10")), Single{});
  EXPECT_EQ(SingleDivide(kSmallest, SingleConstant("0.5")), Single{0x02000000});
}

TEST(SingleCompareTest, OrdersBySignThenExponentThenMantissa) {
  struct Case {
    uint32_t left, right;
    int expected;
  };
  // Comparing the patterns as plain integers would not do: 0x81800000 is -1 yet exceeds
  // 0x81000000, which is 1. Two negatives reverse the order of their magnitudes, and a zero
  // exponent counts as 0 whatever the sign bit says.
  const Case cases[] = {
      {0x00000000, 0x00800000, 0},                                // 0 and -0
      {0x00000000, 0x81000000, -1},                               // 0 < 1
      {0x00000000, 0x81800000, 1},                                // 0 > -1
      {0x81000000, 0x00800000, 1},                                // 1 > -0
      {0x81800000, 0x00800000, -1},                               // -1 < -0
      {0x81000000, 0x82000000, -1}, {0x81800000, 0x82800000, 1},  // -1 > -2
      {0x81000001, 0x81000000, 1},                                // the lowest byte decides
      {0x81800001, 0x81800000, -1}, {0x81000000, 0x81800000, 1}, {0x83200000, 0x83200000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleCompare(Single{c.left}, Single{c.right}), c.expected)
        << std::hex << c.left << " vs " << c.right;
  }
}

TEST(SingleTimesTenTest, QuadruplesAddsAndDoublesWithItsOwnRounding) {
  EXPECT_EQ(SingleTimesTen(kOne), SingleConstant("10"));
  // Mantissa CCCCCD x 5 is 2^26 + 1. Three bits are dropped to get back to 24, and the excess 1 is
  // below their half, so the result is exactly 1.
  EXPECT_EQ(SingleTimesTen(Single{0x7D4CCCCD}), kOne);  // the single 0.1 times ten
  // The single 0.3 (9A 99 19 7F) times ten: 4x + x rounds up, so the result is one unit
  // above 3.
  EXPECT_EQ(SingleTimesTen(Single{0x7F19999A}), Single{0x82400001});
  EXPECT_EQ(SingleTimesTen(Single{0x00800000}), Single{0x00800000});
  // This is 2^125, so the quadrupling alone already needs exponent 0x100.
  EXPECT_EQ(ErrorOf([] { SingleTimesTen(Single{0xFE000000}); }), ErrorCode::kOverflow);
  // Here 4x fits with exponent FE and 5x with FF; it is the final doubling that overflows.
  EXPECT_EQ(ErrorOf([] { SingleTimesTen(Single{0xFC700000}); }), ErrorCode::kOverflow);
  EXPECT_EQ(SingleDivideByTen(kOne), Single{0x7D4CCCCD});
}

}  // namespace
}  // namespace basic
