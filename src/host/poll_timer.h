// A thread that raises the poll work's clock byte at a fixed period, so that a front-end looks
// at its device as often as the clock says while the statement loop's test stays one load.
#pragma once

#include <chrono>
#include <memory>

#include "platform/keyboard_bios.h"

namespace basic {

class PollTimer {
 public:
  // Raises PollWork::kClock in `work` every `period` until destroyed.
  PollTimer(PollWork& work, std::chrono::milliseconds period);
  PollTimer(const PollTimer&) = delete;
  PollTimer& operator=(const PollTimer&) = delete;
  // Tells the thread to stop; once this returns it no longer touches the poll work. It is not
  // waited for: a join would wait for the thread to be scheduled, which costs a short session a
  // good part of its run time, more on a busy machine.
  ~PollTimer();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;  // also held by the thread, which may outlive this object
};

}  // namespace basic
