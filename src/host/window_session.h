// The window front-end of basic-window: SDL started for the session, the window and its keys
// wired to the machine, the poll timer that redraws while a program runs.
#pragma once

#include "host/session.h"

namespace basic {

class SdlWindowFrontEnd : public WindowFrontEnd {
 public:
  // Starts SDL's video part and looks at the driver it found: a windowing system (X11 or
  // Wayland) is a display; SDL's dummy and off-screen drivers, or a console's own, are not.
  bool Available() override;
  int Run(Machine& machine, std::optional<ScriptKeys> script, const StopSignals& stop,
          const std::function<int()>& interpret) override;
};

}  // namespace basic
