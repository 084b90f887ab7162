// Script key delivery: keys on demand, holds counted in statements and released into the
// keyboard buffer, a waiting read that does not sit out a hold.
#include "host/script_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/key_script.h"

namespace basic {
namespace {

std::vector<KeyScriptItem> Parse(const char* text) {
  KeyScript script = ParseKeyScript(text);
  EXPECT_EQ(script.error, "");
  return script.items;
}

class ScriptKeysTest : public ::testing::Test {
 protected:
  // Runs `statements` ticks, collecting what they release.
  void Ticks(ScriptKeys& keys, int statements) {
    for (int i = 0; i < statements; ++i) keys.Tick(sink_);
  }
  std::vector<uint16_t> released_;
  KeySink sink_ = [this](uint16_t key) { released_.push_back(key); };
};

TEST_F(ScriptKeysTest, KeysAreReleasedOnlyWhenAskedFor) {
  ScriptKeys keys(Parse("AB"));
  Ticks(keys, 100);
  EXPECT_TRUE(released_.empty());
  uint16_t key = 0;
  ASSERT_TRUE(keys.TakeKey(&key));
  EXPECT_EQ(key, 'A');
  ASSERT_TRUE(keys.WaitKey(&key));
  EXPECT_EQ(key, 'B');
  EXPECT_FALSE(keys.WaitKey(&key));
  EXPECT_FALSE(keys.TakeKey(&key));
  EXPECT_TRUE(keys.Exhausted());
}

TEST_F(ScriptKeysTest, HeldKeysGoToTheBufferAfterTheirStatementCount) {
  ScriptKeys keys(Parse("{WAIT 3}{C-C}X{WAIT 0}Y"));
  uint16_t key = 0;
  EXPECT_FALSE(keys.TakeKey(&key));  // INKEY$ does not see behind a hold
  Ticks(keys, 3);
  EXPECT_TRUE(released_.empty());
  Ticks(keys, 1);  // three statements have run: the fourth one's poll sees the keys
  EXPECT_EQ(released_, (std::vector<uint16_t>{0x2E03, 'X'}));
  Ticks(keys, 1);  // the next hold counts from here
  EXPECT_EQ(released_, (std::vector<uint16_t>{0x2E03, 'X', 'Y'}));
  EXPECT_TRUE(keys.Exhausted());
}

TEST_F(ScriptKeysTest, HoldCountsOnlyOnceTheKeysBeforeItAreTaken) {
  ScriptKeys keys(Parse("A{WAIT 1}B"));
  Ticks(keys, 5);
  EXPECT_TRUE(released_.empty());
  uint16_t key = 0;
  ASSERT_TRUE(keys.WaitKey(&key));
  EXPECT_EQ(key, 'A');
  Ticks(keys, 2);
  EXPECT_EQ(released_, (std::vector<uint16_t>{'B'}));
}

TEST_F(ScriptKeysTest, WaitingReadReleasesHeldKeysAtOnce) {
  ScriptKeys keys(Parse("{WAIT 1000}{WAIT 5}Z"));
  uint16_t key = 0;
  ASSERT_TRUE(keys.WaitKey(&key));
  EXPECT_EQ(key, 'Z');
  EXPECT_TRUE(released_.empty());
}

TEST_F(ScriptKeysTest, TrailingHoldLeavesNothingToRead) {
  ScriptKeys keys(Parse("{WAIT 2}"));
  uint16_t key = 0;
  EXPECT_FALSE(keys.WaitKey(&key));
  EXPECT_TRUE(keys.Exhausted());
}

}  // namespace
}  // namespace basic
