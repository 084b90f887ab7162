// The ^ operator's whole-number shortcut against the power routine: every operand pair the
// shortcut takes must give the routine's type and bits, and operands outside its domain must
// still go through the routine.
#include "numeric/whole_power.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/number_arithmetic.h"
#include "numeric/single_arithmetic.h"
#include "numeric_test_support.h"
#include "reference/reference_functions.h"

namespace basic {
namespace {

using testing_support::Constant;
using testing_support::ErrorOf;

// What the operator gives for integer or single operands without the shortcut: both taken as
// singles, the frozen power routine on the base's magnitude, the sign rule for a negative base.
Number RoutinePower(Number base, Number exponent) {
  const Single x = ToSingle(base);
  const Single y = ToSingle(exponent);
  if (x.negative() && SingleCompare(SingleInt(y), y) != 0) Raise(ErrorCode::kIllegalFunctionCall);
  const Single power = reference::SinglePowerOfPositive(SingleAbs(x), y);
  const bool odd = SingleCompare(SingleInt(y), y) == 0 &&
                   IntegerFromSingle(SingleFix(SingleDivide(y, SingleFromInteger(2)))) * 2 !=
                       IntegerFromSingle(y);
  return Number::Of(x.negative() && odd ? SingleNegate(power) : power);
}

Number AsInteger(int value) { return Number::Of(static_cast<int16_t>(value)); }
Number AsSingle(int value) { return Number::Of(SingleFromInteger(static_cast<int16_t>(value))); }

TEST(WholePowerTest, EveryPowerInTheDomainIsTheRoutinesResult) {
  int cases = 0;
  int mismatches = 0;
  for (uint32_t y = 1; y <= kLargestWholePowerExponent; ++y) {
    for (uint32_t x = 1; x <= kLargestWholePowerBase; ++x) {
      uint64_t exact = 1;
      for (uint32_t i = 0; i < y; ++i) exact *= x;
      if (exact >= kWholePowerBound) break;  // so for every larger x too
      for (const int sign : {1, -1}) {
        const int base = sign * static_cast<int>(x);
        const Number want = RoutinePower(AsSingle(base), AsSingle(static_cast<int>(y)));
        // Integer operands are taken as singles: every mix of the two types.
        for (const Number b : {AsInteger(base), AsSingle(base)}) {
          for (const Number e : {AsInteger(static_cast<int>(y)), AsSingle(static_cast<int>(y))}) {
            ++cases;
            const uint32_t got = ExactWholePowerBits(b, e);
            if ((got == 0 || Number::Of(Single{got}) != want || NumberPower(b, e) != want) &&
                ++mismatches <= 5) {
              ADD_FAILURE() << base << " ^ " << y << ": the routine gives "
                            << ::testing::PrintToString(want) << ", the shortcut "
                            << (got != 0 ? ::testing::PrintToString(Number::Of(Single{got}))
                                         : "nothing");
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // 4095 bases for each of the exponents 1 and 2 alone, in both signs and four type mixes.
  EXPECT_GT(cases, 2 * 4095 * 2 * 4);
}

TEST(WholePowerTest, OperandsOutsideTheDomainTakeTheRoutine) {
  const Number third = NumberDivide(Constant("1"), Constant("3"));
  const Number half = NumberDivide(Constant("1"), Constant("2"));
  struct Case {
    const char* what;
    Number base;
    Number exponent;
  };
  const std::vector<Case> cases = {
      {"a base past the largest", AsSingle(4096), AsInteger(2)},
      {"an integer base past the largest", AsInteger(4097), AsInteger(1)},
      {"the most negative integer", AsInteger(-32768), AsInteger(1)},
      {"an exponent past the largest", AsSingle(1), AsInteger(24)},
      {"a power reaching 2^24", AsSingle(2), AsInteger(24)},
      {"a cube reaching 2^24", AsInteger(256), AsInteger(3)},
      {"a power past 2^24", AsSingle(3), AsSingle(16)},
      {"a negative power past 2^24", AsSingle(-3), AsSingle(17)},
      {"a fractional base", Constant("2.5"), AsInteger(2)},
      {"a base below one", half, AsInteger(3)},
      {"a fractional exponent", AsSingle(2), Constant("2.5")},
      {"a negative exponent", AsSingle(2), AsInteger(-2)},
      {"a negative single exponent", AsInteger(3), AsSingle(-3)},
      {"a negative base, fractional exponent", AsSingle(-8), third},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExactWholePowerBits(c.base, c.exponent), 0u);
    const auto want = ErrorOf([&] { RoutinePower(c.base, c.exponent); });
    EXPECT_EQ(ErrorOf([&] { NumberPower(c.base, c.exponent); }), want);
    if (!want) {
      EXPECT_EQ(NumberPower(c.base, c.exponent), RoutinePower(c.base, c.exponent));
    }
  }
  // Doubles keep the routine: 10# ^ 2 is one unit below 100.
  const Number ten = Number::Of(DoubleFromInteger(10));
  EXPECT_EQ(ExactWholePowerBits(ten, AsInteger(2)), 0u);
  EXPECT_EQ(NumberPower(ten, AsInteger(2)), Number::Of(reference::DoublePowerOfPositive(
                                                DoubleFromInteger(10), DoubleFromInteger(2))));
}

// Random operand pairs around the domain's edges, whole and fractional, of both signs and
// both types: the operator must give what the routine gives, error codes included.
TEST(WholePowerTest, TheOperatorAgreesWithTheRoutineAroundTheDomain) {
  std::mt19937 random(7);
  const auto draw = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1));
  };
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    const int whole_base = draw(-5000, 5000);
    const int whole_exponent = draw(-3, 30);
    Number base = draw(0, 1) ? AsInteger(whole_base) : AsSingle(whole_base);
    Number exponent = draw(0, 1) ? AsInteger(whole_exponent) : AsSingle(whole_exponent);
    // A quarter of the bases and exponents get a fraction: n / 8.
    if (draw(0, 3) == 0) base = NumberDivide(base, AsInteger(8));
    if (draw(0, 3) == 0) exponent = NumberDivide(exponent, AsInteger(8));
    if (ToSingle(base).IsZero() || ToSingle(exponent).IsZero()) continue;
    const auto want_error = ErrorOf([&] { RoutinePower(base, exponent); });
    const auto got_error = ErrorOf([&] { NumberPower(base, exponent); });
    const bool same =
        want_error ? got_error == want_error
                   : !got_error && NumberPower(base, exponent) == RoutinePower(base, exponent);
    if (!same) {
      ++mismatches;
      ADD_FAILURE() << ::testing::PrintToString(base) << " ^ " << ::testing::PrintToString(exponent)
                    << " differs from the routine";
    }
  }
}

}  // namespace
}  // namespace basic
