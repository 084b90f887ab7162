// The poll timer's thread: sleeps a period, raises the clock byte, until asked to stop.
#include "host/poll_timer.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>

namespace basic {
namespace {

// The timer thread starts with every signal blocked, so that a signal meant for the session
// (Ctrl-C, a kill) is taken by the interpreter's thread and cuts its waiting read short.
std::jthread StartWithSignalsBlocked(std::function<void(std::stop_token)> body) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::jthread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

PollTimer::PollTimer(PollWork& work, std::chrono::milliseconds period)
    : thread_(StartWithSignalsBlocked([&work, period](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The wait ends early, with true, once the stop is asked for.
        while (!wake.wait_for(lock, stop, period, [&stop] { return stop.stop_requested(); })) {
          work.Set(PollWork::kClock, true);
        }
      })) {}

}  // namespace basic
