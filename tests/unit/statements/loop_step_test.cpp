// The whole-number step by 1.0 (a FOR loop's usual step, and the add of K=K+1) and the FOR
// loop's limit test against the bit-level single add and compare: over every value the step
// accepts, and over a table of values it must refuse.
#include "statements/loop_step.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "numeric/single_arithmetic.h"

namespace basic {
namespace {

constexpr uint32_t kSign = Single::kSignBit;

// The single bits of a whole number 1..2^25 - 1 whose bits fit the mantissa (normalised: the
// leading bit implied).
uint32_t WholeBits(uint32_t n) {
  const int width = std::bit_width(n);
  const uint32_t aligned = width <= 24 ? n << (24 - width) : n >> (width - 24);
  const uint32_t mantissa = aligned & Single::kMantissaMask;
  return static_cast<uint32_t>(128 + width) << 24 | mantissa;
}

// Mantissas that reach every bit position, both ends and patterns in between.
std::vector<uint32_t> SampleMantissas() {
  std::vector<uint32_t> mantissas = {0,        1,        2,        3,        0x7FFFFF,
                                     0x7FFFFE, 0x400000, 0x3FFFFF, 0x555555, 0x2AAAAA,
                                     0x000100, 0x7FFF00, 0x0000FF};
  for (int bit = 0; bit < 23; ++bit) {
    mantissas.push_back(uint32_t{1} << bit);
    mantissas.push_back(Single::kMantissaMask & ~((uint32_t{1} << bit) - 1));
  }
  return mantissas;
}

TEST(LoopStepTest, EveryWholeNumberBelow2To24StepsAsTheSingleAdd) {
  const Single one{kSingleOneBits};
  for (uint32_t n = 1; n < (uint32_t{1} << 24); ++n) {
    const uint32_t bits = WholeBits(n);
    uint32_t sum = 0;
    ASSERT_TRUE(IncrementWholeSingle(bits, sum)) << n;
    ASSERT_EQ(sum, SingleAdd(Single{bits}, one).bits) << n;
    ASSERT_EQ(sum, WholeBits(n + 1)) << n;
  }
}

// Everything else goes to the general add: zero, negative values, fractions, values of 2^24 and
// above, and patterns with an exponent byte of 0 that are not plain zero.
TEST(LoopStepTest, RefusesEveryValueThatIsNotAPositiveWholeNumberBelow2To24) {
  for (uint32_t exponent = 0; exponent < 256; ++exponent) {
    for (const uint32_t sign : {uint32_t{0}, kSign}) {
      for (const uint32_t mantissa : SampleMantissas()) {
        const uint32_t bits = exponent << 24 | sign | mantissa;
        const int units_bit = 152 - static_cast<int>(exponent);
        const bool whole = exponent >= 129 && exponent <= 152 &&
                           (mantissa & ((uint32_t{1} << units_bit) - 1)) == 0;
        const bool accepted = sign == 0 && whole;
        uint32_t sum = 0xDEADBEEF;
        ASSERT_EQ(IncrementWholeSingle(bits, sum), accepted) << std::hex << bits;
        if (accepted) {
          ASSERT_EQ(sum, SingleAdd(Single{bits}, Single{kSingleOneBits}).bits) << std::hex << bits;
        } else {
          ASSERT_EQ(sum, 0xDEADBEEFu) << std::hex << bits;
        }
      }
    }
  }
}

// The loop's end as the bit-level compare decides it: equal goes on, a positive step ends
// above the limit, a negative one below it.
bool EndsBySingleCompare(uint32_t value, uint32_t limit, bool negative_step) {
  const int order = SingleCompare(Single{value}, Single{limit});
  if (order == 0) return false;
  return negative_step ? order < 0 : order > 0;
}

TEST(LoopStepTest, PositiveLimitTestAgreesWithSingleCompareOnEveryKindOfLimit) {
  // Positive values at the ends of the exponent range and around the whole-number steps.
  std::vector<uint32_t> lefts;
  for (const uint32_t exponent : {1u, 2u, 127u, 128u, 129u, 130u, 140u, 152u, 153u, 254u, 255u}) {
    for (const uint32_t mantissa : {0u, 1u, 2u, 0x400000u, 0x555555u, 0x7FFFFEu, 0x7FFFFFu}) {
      lefts.push_back(exponent << 24 | mantissa);
    }
  }
  for (const bool negative_step : {false, true}) {
    for (const uint32_t left : lefts) {
      for (uint32_t exponent = 0; exponent < 256; ++exponent) {
        for (const uint32_t sign : {uint32_t{0}, kSign}) {
          for (const uint32_t mantissa : SampleMantissas()) {
            const uint32_t limit = exponent << 24 | sign | mantissa;
            ASSERT_EQ(PassedLimitFromPositive(left, limit, negative_step),
                      EndsBySingleCompare(left, limit, negative_step))
                << std::hex << left << " " << limit << " " << negative_step;
          }
        }
      }
      // The limit equal to the value itself goes on either way, and its neighbours.
      ASSERT_FALSE(PassedLimitFromPositive(left, left, negative_step));
      for (const uint32_t limit : {left + 1, left - 1}) {
        ASSERT_EQ(PassedLimitFromPositive(left, limit, negative_step),
                  EndsBySingleCompare(left, limit, negative_step))
            << std::hex << left << " " << limit << " " << negative_step;
      }
    }
  }
}

}  // namespace
}  // namespace basic
