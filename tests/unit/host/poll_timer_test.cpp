// The poll timer raises the clock byte while it lives, and its end does not wait for a period.
#include "host/poll_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace basic {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(PollTimerTest, RaisesTheClockByteEachPeriodUntilDestroyed) {
  PollWork work;
  work.Set(PollWork::kBios, false);
  {
    const PollTimer timer(work, milliseconds(1));
    for (int raised = 0; raised < 3;) {
      const auto deadline = steady_clock::now() + std::chrono::seconds(5);
      while (!work.Take(PollWork::kClock)) {
        ASSERT_LT(steady_clock::now(), deadline) << "no tick within 5 s";
        std::this_thread::yield();
      }
      ++raised;
    }
  }
  work.Take(PollWork::kClock);  // a tick may land just before the thread ends
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(work.Any());
}

TEST(PollTimerTest, EndsAtOnceWhateverItsPeriod) {
  PollWork work;
  const auto start = steady_clock::now();
  { const PollTimer timer(work, milliseconds(60000)); }
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_FALSE(work.Pending(PollWork::kClock));
}

}  // namespace
}  // namespace basic
