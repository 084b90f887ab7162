// Double-precision arithmetic pinned to the bytes the routines produce: the GuardByte
// without a sticky bit, the word partial products the multiply leaves out, the rounding
// additions of 0x82 and 0x84, the 58-bit restoring divide and the exponent limits.
#include "numeric/double_arithmetic.h"

#include <gtest/gtest.h>

#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::DoubleConstant;
using testing_support::ErrorOf;

// Feeds exact 64-bit patterns to the double routines and compares the result bits, so a change of
// one unit in the last place fails. The tables name each case through c.what, and failing calls
// are run inside ErrorOf, which yields the error code to compare. The top byte is the exponent,
// 0x81 for values from 1 up to 2, bit 55 is the sign and the rest is the mantissa below an implied
// leading one. Of takes the bytes lowest first, so this constant has exponent 0xFF, a clear sign
// and an all-ones mantissa.
constexpr Double kLargest = Double::Of(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF);

struct BinaryCase {
  uint64_t left, right, expected;
  const char* what;
};

// One unit in the last place of 1 is 2^-55, so adding 2^-56 is an exact half and gives ...01. In
// the "no sticky bit" row the exact result lies just under the midpoint between 0x807FFFFFFFFFFFFF
// and 1. Exact rounding would give the former, but the routine sees a tie and rounds up to 1.
TEST(DoubleAddTest, MatchesTheRoutineBitForBit) {
  const BinaryCase cases[] = {
      {0x8100000000000000, 0x8100000000000000, 0x8200000000000000, "1 + 1"},
      {0x8100000000000000, 0x4900000000000000, 0x8100000000000001, "1 + 2^-56: the half rounds up"},
      {0x8100000000000000, 0x4800000000000000, 0x8100000000000000, "1 + 2^-57 is 1"},
      {0x8100000000000000, 0x4200000000000000, 0x8100000000000000, "a gap of 63 leaves the larger"},
      {0x8100000000000000, 0x4380000000000000, 0x8100000000000000, "1 - 2^-62 rounds back to 1"},
      {0x8140000000000000, 0x81A0000000000000, 0x7F00000000000000, "1.5 - 1.25 normalises"},
      {0x8120000000000000, 0x81C0000000000000, 0x7F80000000000000, "1.25 - 1.5 flips the sign"},
      {0x817FFFFFFFFFFFFF, 0x4900000000000000, 0x8200000000000000,
       "rounding carries to the exponent"},
      // 1 - 2^-57 (1 + 2^-55): below the half exactly, but the bits past the GuardByte are gone.
      {0x8100000000000000, 0x4880000000000001, 0x8100000000000000, "no sticky bit"},
      {0x8100000000000001, 0x8180000000000000, 0x4A00000000000000, "one unit left: 7 byte shifts"},
      {0x0100000000000001, 0x0180000000000000, 0x0000000000000000, "below the smallest exponent"},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(DoubleAdd(Double{c.left}, Double{c.right}), Double{c.expected}) << c.what;
    // Swapping the operands must give the same bits, whichever of them has to be aligned or
    // decides the sign.
    EXPECT_EQ(DoubleAdd(Double{c.right}, Double{c.left}), Double{c.expected}) << c.what;
  }
  // The sum is twice the largest value and needs exponent 256, which does not fit the exponent
  // byte.
  EXPECT_EQ(ErrorOf([] { DoubleAdd(kLargest, kLargest); }), ErrorCode::kOverflow);
  EXPECT_EQ(DoubleSubtract(DoubleConstant("10"), DoubleConstant("2.5")), DoubleConstant("7.5"));
}

// The GuardByte rows tell the two rounding additions apart. 7F + 82 = 101 carries where 7F + 80 =
// FF would not, and 7C + 84 = 100 carries where 7C + 82 = FE would not. Using one constant for
// both paths breaks a row.
TEST(DoubleMultiplyTest, LeavesOutTheLowWordProductsAndRoundsByAddition) {
  const BinaryCase cases[] = {
      {0x8200000000000000, 0x8240000000000000, 0x8340000000000000, "2 x 3"},
      {0x817FFFFFFFFFFFFF, 0x817FFFFFFFFFFFFF, 0x827FFFFFFFFFFFFE, "all-ones mantissas"},
      {0x814B741A5864742B, 0x8135EC4021334EB0, 0x821094D8A031D6E6, "a unit below exact rounding"},
      {0x8100000000000000, 0x8123456789ABCDEF, 0x8123456789ABCDEF, "times one is exact"},
      {0x7D4CCCCCCCCCCCCD, 0x8420000000000000, 0x8100000000000000, "0.1 x 10"},
      // GuardByte 7F before rounding: only the 2 above the half carries it into the mantissa.
      {0x8142A578F7963E48, 0x816C565691670A0B, 0x8233B230ED0662CB, "0x82 rounds 7F up"},
      // GuardByte 7C after the normalising shift: carried up by 0x84, not by 0x82.
      {0x8127E937B372C56B, 0x81044B19F6782941, 0x812D8B06269039B2, "0x84 rounds 7C up"},
      {0xFF00000000000000, 0x8100000000000000, 0xFF00000000000000, "exponent sum 256 carried"},
      {0x0200000000000000, 0x7F00000000000000, 0x0000000000000000, "the shift reaching exponent 0"},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(DoubleMultiply(Double{c.left}, Double{c.right}), Double{c.expected}) << c.what;
    EXPECT_EQ(DoubleMultiply(Double{c.right}, Double{c.left}), Double{c.expected}) << c.what;
  }
  // Exponents FF and 81 sum to 256 after removing the bias. The fractions give 0.75 x 0.75 =
  // 0.5625, already normalised, so no shift brings the exponent back to 255 as it does in the
  // table's 256 row.
  EXPECT_EQ(ErrorOf([] { DoubleMultiply(Double{0xFF40000000000000}, Double{0x8140000000000000}); }),
            ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { DoubleMultiply(DoubleConstant("1D38"), DoubleConstant("10")); }),
            ErrorCode::kOverflow);
}

TEST(DoubleDivideTest, RestoresFiftyEightQuotientBits) {
  const BinaryCase cases[] = {
      {0x8100000000000000, 0x8240000000000000, 0x7F2AAAAAAAAAAAAB, "1 / 3"},
      {0x8200000000000000, 0x8240000000000000, 0x802AAAAAAAAAAAAB, "2 / 3"},
      {0x8100000000000000, 0x8420000000000000, 0x7D4CCCCCCCCCCCCD, "1 / 10"},
      {0x8140000000000000, 0x8100000000000000, 0x8140000000000000, "1.5 / 1"},
      {0x8100000000000000, 0x81C0000000000000, 0x80AAAAAAAAAAAAAB, "1 / -1.5"},
      {0x8100000000000000, 0x817FFFFFFFFFFFFF, 0x8000000000000001, "1 / (2 - 2^-55)"},
      {0xFF00000000000000, 0x8040000000000000, 0xFF2AAAAAAAAAAAAB, "exponent 256 shifted back"},
      {0x0200000000000000, 0x8400000000000000, 0x0000000000000000, "underflow is 0"},
      {0x0000000000000000, 0x0000000000000000, 0x0000000000000000, "0 / 0 is 0"},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(DoubleDivide(Double{c.left}, Double{c.right}), Double{c.expected}) << c.what;
  }
  // Equal fractions divide to exactly 1, which takes the exponent from 255 to 256. With the
  // smaller dividend fraction in the table, 0.5 / 0.75 stays below 1 and the result fits.
  EXPECT_EQ(ErrorOf([] { DoubleDivide(Double{0xFF40000000000000}, Double{0x8040000000000000}); }),
            ErrorCode::kOverflow);
  // Only a nonzero dividend raises the error. The table's 0 / 0 row gives 0, so the dividend's
  // zero test has to win over the divisor's.
  EXPECT_EQ(ErrorOf([] { DoubleDivide(DoubleConstant("1"), Double{}); }),
            ErrorCode::kDivisionByZero);
}

// A zero with its sign bit set equals plain zero and still ranks above -1, so zero must be
// recognised before signs are compared. For two negatives the larger magnitude is the smaller
// value, as in the row one unit beyond -1.
TEST(DoubleCompareTest, OrdersBySignThenExponentThenMantissa) {
  EXPECT_EQ(DoubleCompare(Double{}, Double{Double::kSignBit}), 0);
  EXPECT_EQ(DoubleCompare(Double{}, DoubleConstant("1")), -1);
  EXPECT_EQ(DoubleCompare(Double{}, DoubleConstant("-1")), 1);
  EXPECT_EQ(DoubleCompare(DoubleConstant("-1"), Double{Double::kSignBit}), -1);
  EXPECT_EQ(DoubleCompare(Double{0x8100000000000001}, DoubleConstant("1")), 1);
  EXPECT_EQ(DoubleCompare(Double{0x8180000000000001}, DoubleConstant("-1")), -1);
  EXPECT_EQ(DoubleCompare(DoubleConstant("-3"), DoubleConstant("-2")), -1);
  EXPECT_EQ(DoubleCompare(DoubleConstant("2.5"), DoubleConstant("2.5")), 0);
}

// Ten times x is formed as (4x + x) x 2. Only the addition can round, since the other steps just
// raise the exponent.
TEST(DoubleTimesTenTest, QuadruplesAddsAndDoubles) {
  EXPECT_EQ(DoubleTimesTen(DoubleConstant("1")), DoubleConstant("10"));
  EXPECT_EQ(DoubleTimesTen(Double{0x7D4CCCCCCCCCCCCD}), DoubleConstant("1"));
  // The stored 0.3 is slightly high, which puts 5x half a unit above 1.5. The addition rounds that
  // up and doubling keeps it, so the result is one unit above 3.
  EXPECT_EQ(DoubleTimesTen(Double{0x7F1999999999999A}), Double{0x8240000000000001});  // 0.3
  EXPECT_EQ(ErrorOf([] { DoubleTimesTen(kLargest); }), ErrorCode::kOverflow);
  EXPECT_EQ(DoubleDivideByTen(DoubleConstant("1")), Double{0x7D4CCCCCCCCCCCCD});
}

}  // namespace
}  // namespace basic
