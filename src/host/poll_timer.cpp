// The poll timer's thread: sleeps a period, raises the clock byte, until asked to stop.
#include "host/poll_timer.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace basic {

// The thread's state, shared with the timer object: the clock byte is raised only under the
// mutex and only while no stop was asked for, so that the poll work is never touched after the
// timer's end.
struct PollTimer::Shared {
  explicit Shared(PollWork& poll_work) : work(poll_work) {}
  std::mutex mutex;
  std::condition_variable wake;
  PollWork& work;
  bool stop = false;
};

PollTimer::PollTimer(PollWork& work, std::chrono::milliseconds period)
    : shared_(std::make_shared<Shared>(work)) {
  // The thread starts with every signal blocked, so that a signal meant for the session (Ctrl-C,
  // a kill) is taken by the interpreter's thread and cuts its waiting read short.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread([shared = shared_, period] {
    std::unique_lock lock(shared->mutex);
    while (!shared->wake.wait_for(lock, period, [&shared] { return shared->stop; })) {
      shared->work.Set(PollWork::kClock, true);
    }
  }).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PollTimer::~PollTimer() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->wake.notify_one();
}

}  // namespace basic
