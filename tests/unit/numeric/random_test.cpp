// RND and RANDOMIZE: the sequence after start-up, repeating and restarting it.
#include "numeric/random.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/format_number.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::Constant;

std::string Show(Single value) {
  const NumberText text = FormatNumber(Number::Of(value), SignBlank::kOff);
  return std::string(text.Text().begin(), text.Text().end());
}

TEST(RandomTest, FollowsTheStartUpSequence) {
  RandomSeed seed;
  const uint16_t seeds[] = {15902, 23727, 32132, 51629, 36474};
  const char* printed[] = {".242642", ".36204", ".490288", ".787784", ".556541"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Show(RandomNext(seed)), printed[i]);
    EXPECT_EQ(seed.value, seeds[i]);
  }
}

TEST(RandomTest, ZeroRepeatsAndNegativeRestarts) {
  RandomSeed seed;
  RandomNext(seed);
  const Single second = RandomWithArgument(seed, Constant("1"));
  EXPECT_EQ(RandomWithArgument(seed, Constant("0")), second);
  EXPECT_EQ(seed.value, 23727);
  EXPECT_EQ(Show(RandomWithArgument(seed, Constant("-1"))), ".242642");
  EXPECT_EQ(RandomNext(seed), second);  // and the start-up sequence goes on from there
  EXPECT_EQ(Show(RandomWithArgument(seed, Constant("-7.5"))), ".242642");
}

TEST(RandomTest, NeverLeavesTheSeedAtZero) {
  // 51707 x 2053 + 13849 is a multiple of 65536: the step is repeated.
  RandomSeed seed{51707};
  RandomNext(seed);
  EXPECT_EQ(seed.value, 13849);
}

TEST(RandomizeTest, AddsToTheSeedModulo65536) {
  RandomSeed seed;
  Randomize(seed, 0);
  EXPECT_EQ(seed.value, 1);
  Randomize(seed, -2);
  EXPECT_EQ(seed.value, 65535);
  Randomize(seed, 10);
  EXPECT_EQ(seed.value, 9);
}

}  // namespace
}  // namespace basic
