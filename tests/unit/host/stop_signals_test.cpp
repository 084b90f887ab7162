// A stop signal is noted and raises the clock byte, so that the batch keyboard's next look at
// the clock ends the session with the signal's status.
#include "host/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include "host/batch_keyboard.h"
#include "host/key_script.h"

namespace basic {
namespace {

TEST(StopSignalsTest, ASignalEndsTheSessionAtTheNextClockTickWithItsStatus) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (auto [signal_number, status] : cases) {
    // A signal ignored when the session starts stays ignored; the test may have been started so.
    std::signal(signal_number, SIG_DFL);
    PollWork work;
    work.Set(PollWork::kBios, false);
    const StopSignals stop(work);
    BatchKeyboard keyboard(ParseKeyScript("RUN\n").items, [](uint16_t) {}, {nullptr, &stop});
    keyboard.Refresh();  // no signal yet: the session goes on
    EXPECT_EQ(stop.Received(), 0);
    EXPECT_FALSE(work.Pending(PollWork::kClock));
    std::raise(signal_number);
    EXPECT_EQ(stop.Received(), signal_number);
    EXPECT_TRUE(work.Pending(PollWork::kClock)) << "the statement loop is not told to poll";
    try {
      keyboard.Refresh();
      ADD_FAILURE() << "signal " << signal_number << " did not end the session";
    } catch (const SessionEnd& end) {
      EXPECT_EQ(end.status, status) << "signal " << signal_number;
    }
  }
}

TEST(StopSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  std::signal(SIGHUP, SIG_IGN);
  PollWork work;
  {
    const StopSignals stop(work);
    std::raise(SIGHUP);
    EXPECT_EQ(stop.Received(), 0);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace basic
