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

// A host that asks for a tick every `interval` statements; a key read may change its wish.
struct IntervalHost : KeyboardHost {
  uint32_t interval = 0;
  uint32_t interval_after_read = 0;
  int ticks = 0;
  bool TakeKey(uint16_t* /*key*/) override {
    interval = interval_after_read;
    return false;
  }
  void Tick() override { ++ticks; }
  uint32_t TickInterval() override { return interval; }
};

TEST(KeyboardBiosTest, TicksReachTheHostOnlyAsOftenAsItAsks) {
  KeyboardBios bios;
  IntervalHost host;
  host.interval = 3;
  bios.set_host(&host);
  for (int i = 0; i < 9; ++i) bios.Tick();
  EXPECT_EQ(host.ticks, 3);

  // Wanting none: no tick until a key read asks for them again, then every statement.
  host.interval = 0;
  for (int i = 0; i < 3; ++i) bios.Tick();
  EXPECT_EQ(host.ticks, 4);  // the count that was running ends with one more
  for (int i = 0; i < 5; ++i) bios.Tick();
  EXPECT_EQ(host.ticks, 4);
  uint16_t key = 0;
  host.interval_after_read = 1;
  EXPECT_FALSE(bios.TakeKey(&key));
  for (int i = 0; i < 5; ++i) bios.Tick();
  EXPECT_EQ(host.ticks, 9);

  // A key read in every statement does not restart a longer count, so ticks still come.
  host.interval = 4;
  host.interval_after_read = 4;
  bios.Tick();  // the count of 1 runs out; the next one is 4
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(bios.TakeKey(&key));
    bios.Tick();
  }
  EXPECT_EQ(host.ticks, 12);
}

// The statement loop polls only while Busy: every way a key arrives or a tick starts counting
// must raise it, and it must fall once the last key is taken with no tick wanted.
TEST(KeyboardBiosTest, BusyWhileAKeyWaitsOrATickCounts) {
  KeyboardBios bios;
  IntervalHost host;
  bios.set_host(&host);
  EXPECT_FALSE(bios.Busy());
  bios.Push(0x0041);
  EXPECT_TRUE(bios.Busy());
  EXPECT_EQ(bios.WaitKey(), 0x0041);
  EXPECT_FALSE(bios.Busy());
  bios.Push(0x0042);
  uint16_t key = 0;
  ASSERT_TRUE(bios.TakeKey(&key));
  EXPECT_FALSE(bios.Busy());

  host.interval_after_read = 2;  // a key read that asks for ticks
  EXPECT_FALSE(bios.TakeKey(&key));
  EXPECT_TRUE(bios.Busy());
  host.interval = 0;  // the tick that runs the count out finds no further wish
  bios.Tick();
  EXPECT_TRUE(bios.Busy());
  bios.Tick();
  EXPECT_EQ(host.ticks, 1);
  EXPECT_FALSE(bios.Busy());

  host.interval = 5;
  bios.set_host(&host);
  EXPECT_TRUE(bios.Busy());
}

// One test covers every source: any byte set makes the poll due, and it is due again only
// while one of them is still set.
TEST(KeyboardBiosTest, PollDueWhileAnySourceHasWork) {
  KeyboardBios bios;
  IntervalHost host;
  bios.set_host(&host);
  EXPECT_FALSE(bios.PollDue());
  for (PollWork::Source source : {PollWork::kExpansion, PollWork::kEvents}) {
    bios.poll_work().Set(source, true);
    EXPECT_TRUE(bios.PollDue());
    EXPECT_FALSE(bios.Busy());  // the BIOS's own byte is not touched
    bios.poll_work().Set(source, false);
    EXPECT_FALSE(bios.PollDue());
  }
  bios.poll_work().Set(PollWork::kEvents, true);
  bios.Push(0x0041);
  EXPECT_EQ(bios.WaitKey(), 0x0041);
  EXPECT_TRUE(bios.PollDue());  // the key is gone, the events' byte stays
  bios.poll_work().Set(PollWork::kEvents, false);
  bios.Push(0x0042);
  EXPECT_TRUE(bios.PollDue());
}

// The host's clock byte, raised from its timer thread, makes the poll due and reaches the host
// as one Refresh at the next tick, apart from the counted ticks.
TEST(KeyboardBiosTest, ARaisedClockReachesTheHostOnceAtTheNextTick) {
  struct ClockHost : IntervalHost {
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
  };
  KeyboardBios bios;
  ClockHost host;
  bios.set_host(&host);
  EXPECT_FALSE(bios.PollDue());
  bios.poll_work().Set(PollWork::kClock, true);
  EXPECT_TRUE(bios.PollDue());
  EXPECT_FALSE(bios.Busy());
  bios.Tick();
  EXPECT_EQ(host.refreshes, 1);
  EXPECT_EQ(host.ticks, 0);
  EXPECT_FALSE(bios.PollDue());
  bios.Tick();
  EXPECT_EQ(host.refreshes, 1);
}

TEST(KeyboardBiosTest, WithoutAHostAWaitEndsTheSession) {
  KeyboardBios bios;
  uint16_t key = 0;
  EXPECT_FALSE(bios.TakeKey(&key));
  EXPECT_THROW(bios.WaitKey(), SessionEnd);
}

}  // namespace
}  // namespace basic
