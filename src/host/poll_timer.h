// A thread that raises the poll work's clock byte at a fixed period, so that a front-end looks
// at its device as often as the clock says while the statement loop's test stays one load.
#pragma once

#include <chrono>
#include <thread>

#include "platform/keyboard_bios.h"

namespace basic {

class PollTimer {
 public:
  // Raises PollWork::kClock in `work` every `period` until destroyed.
  PollTimer(PollWork& work, std::chrono::milliseconds period);
  PollTimer(const PollTimer&) = delete;
  PollTimer& operator=(const PollTimer&) = delete;
  ~PollTimer() = default;  // the thread is asked to stop and joined

 private:
  std::jthread thread_;
};

}  // namespace basic
