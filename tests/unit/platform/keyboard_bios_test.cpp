// Keyboard BIOS stand-in: buffer order, when the host is asked, and the end of the key source.
#include "platform/keyboard_bios.h"

#include <gtest/gtest.h>

#include <deque>

namespace basic {
namespace {

struct ScriptedKeys : KeyboardHost {
  std::deque<uint16_t> waiting;  // handed over by WaitKey
  std::deque<uint16_t> offered;  // handed over by TakeKey
  int ticks = 0;
  bool WaitKey(uint16_t* key) override {
    if (waiting.empty()) return false;
    *key = waiting.front();
    waiting.pop_front();
    return true;
  }
  bool TakeKey(uint16_t* key) override {
    if (offered.empty()) return false;
    *key = offered.front();
    offered.pop_front();
    return true;
  }
  void Tick() override { ++ticks; }
};

TEST(KeyboardBiosTest, BufferedKeysComeFirstInOrderThenTheHost) {
  KeyboardBios bios;
  ScriptedKeys host;
  host.waiting = {0x1C0D};
  bios.set_host(&host);
  bios.Push(0x0041);
  bios.Push(0x3B00);
  uint16_t key = 0;
  ASSERT_TRUE(bios.TestKey(&key));
  EXPECT_EQ(key, 0x0041);
  EXPECT_EQ(bios.WaitKey(), 0x0041);
  EXPECT_EQ(bios.WaitKey(), 0x3B00);
  EXPECT_FALSE(bios.TestKey(&key));  // the test never asks the host
  EXPECT_EQ(bios.WaitKey(), 0x1C0D);
  EXPECT_THROW(bios.WaitKey(), SessionEnd);
}

TEST(KeyboardBiosTest, NonWaitingTakeAsksTheHostOnlyWhenTheBufferIsEmpty) {
  KeyboardBios bios;
  ScriptedKeys host;
  host.offered = {0x0062};
  bios.set_host(&host);
  bios.Push(0x0061);
  uint16_t key = 0;
  ASSERT_TRUE(bios.TakeKey(&key));
  EXPECT_EQ(key, 0x0061);
  EXPECT_EQ(host.offered.size(), 1u);
  ASSERT_TRUE(bios.TakeKey(&key));
  EXPECT_EQ(key, 0x0062);
  EXPECT_FALSE(bios.TakeKey(&key));
  bios.Tick();
  EXPECT_EQ(host.ticks, 1);
}

TEST(KeyboardBiosTest, WithoutAHostAWaitEndsTheSession) {
  KeyboardBios bios;
  uint16_t key = 0;
  EXPECT_FALSE(bios.TakeKey(&key));
  EXPECT_THROW(bios.WaitKey(), SessionEnd);
}

}  // namespace
}  // namespace basic
