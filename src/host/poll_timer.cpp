// The poll timer's thread: sleeps a period, raises the clock byte, until asked to stop.
#include "host/poll_timer.h"

#include <condition_variable>
#include <mutex>

namespace basic {

PollTimer::PollTimer(PollWork& work, std::chrono::milliseconds period)
    : thread_([&work, period](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The wait ends early, with true, once the stop is asked for.
        while (!wake.wait_for(lock, stop, period, [&stop] { return stop.stop_requested(); })) {
          work.Set(PollWork::kClock, true);
        }
      }) {}

}  // namespace basic
