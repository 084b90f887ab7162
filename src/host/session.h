// One run of the interpreter from parsed host options: builds the machine, the front-end and
// the interpreter, starts it and returns the process exit status.
#pragma once

#include <functional>
#include <optional>

#include "host/host_options.h"
#include "host/script_keys.h"
#include "host/stop_signals.h"

namespace basic {

class Machine;

// The window front-end as a session sees it. It links the display libraries, which have no
// static archives, so it lives in a program of its own (basic-window) that passes it in here;
// the static interpreter passes none.
class WindowFrontEnd {
 public:
  virtual ~WindowFrontEnd() = default;
  // Whether a window can be opened on a real display (not SDL's dummy or off-screen drivers).
  virtual bool Available() = 0;
  // Shows `machine` in a window and feeds it the window's keys (after `script`) while
  // `interpret` runs the interpreter; returns its status, or 2 when no window can be opened.
  virtual int Run(Machine& machine, std::optional<ScriptKeys> script, const StopSignals& stop,
                  const std::function<int()>& interpret) = 0;
};

// `window` is the window front-end, or null in a program without one.
int RunSession(const HostOptions& options, WindowFrontEnd* window);

}  // namespace basic
