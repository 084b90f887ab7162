// The whole numbers the append runner reads from singles, and the sums it takes in place of
// the singles add: against the bit-level add and the byte conversion for every pair of small
// whole numbers, and a table of singles that are not small whole numbers.
#include <gtest/gtest.h>

#include <cstdint>

#include "accel/compiled_concatenation.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"

namespace basic {
namespace {

TEST(WholeAddTest, SmallWholeNumbersAddAsTheSinglesAddDoes) {
  for (int a = -300; a <= 300; ++a) {
    for (int b = -300; b <= 300; ++b) {
      const Single left = SingleFromInteger(static_cast<int16_t>(a));
      const Single right = SingleFromInteger(static_cast<int16_t>(b));
      int16_t whole_left = 0;
      int16_t whole_right = 0;
      const bool small = a > -256 && a < 256 && b > -256 && b < 256;
      ASSERT_EQ(SmallWholeNumber(left, whole_left) && SmallWholeNumber(right, whole_right), small)
          << a << " " << b;
      if (!small) continue;
      ASSERT_EQ(whole_left, a);
      ASSERT_EQ(whole_right, b);
      const Single sum = SingleAdd(left, right);
      ASSERT_EQ(sum, SingleFromInteger(static_cast<int16_t>(a + b))) << a << " + " << b;
      ASSERT_EQ(IntegerFromSingle(sum), a + b);
    }
  }
}

TEST(WholeAddTest, OtherSinglesAreNotTakenAsWholeNumbers) {
  struct Case {
    uint32_t bits;
    bool whole;
    int16_t value;
  };
  const Case cases[] = {
      {0x00000000, true, 0},     // zero
      {0x00800000, true, 0},     // zero with the sign bit
      {0x00123456, true, 0},     // exponent 0 is zero whatever the mantissa
      {0x81000000, true, 1},     // 1
      {0x81800000, true, -1},    // -1
      {0x887F0000, true, 255},   // 255
      {0x88FF0000, true, -255},  // -255
      {0x89000000, false, 0},    // 256
      {0x80000000, false, 0},    // .5
      {0x7F7FFFFF, false, 0},    // just below .5
      {0x82400000, true, 3},     // 3
      {0x82200000, false, 0},    // 2.5
      {0x88000001, false, 0},    // 128 and a lowest fraction bit
      {0x98000000, false, 0},    // 2^23
  };
  for (const Case& c : cases) {
    int16_t whole = 99;
    const bool taken = SmallWholeNumber(Single{c.bits}, whole);
    EXPECT_EQ(taken, c.whole) << std::hex << c.bits;
    if (c.whole) {
      EXPECT_EQ(whole, c.value) << std::hex << c.bits;
    }
  }
}

}  // namespace
}  // namespace basic
