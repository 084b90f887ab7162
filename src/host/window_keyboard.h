// The window front-end's key source: SDL events turned into PC key words and held as
// HeldKeyboard holds them. The window's own keys act here: F11 switches full screen on and off,
// F12 saves the picture as basic-NNN.png in the current directory, and closing the window ends
// the session as SYSTEM does.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "host/held_keyboard.h"
#include "host/script_keys.h"
#include "host/stop_signals.h"
#include "host/window_display.h"
#include "platform/machine.h"

namespace basic {

class WindowKeyboard : public HeldKeyboard {
 public:
  // While a program runs the window is redrawn and its events read each time the poll timer
  // ticks: about 60 times a second.
  static constexpr std::chrono::milliseconds kRefreshPeriod{16};

  WindowKeyboard(WindowDisplay& display, Machine& machine, std::optional<ScriptKeys> script,
                 const StopSignals& stop);

 protected:
  // Ends the session (SessionEnd) when the window is closed or a stop signal came.
  bool ReadDeviceKey(bool wait, uint16_t* key) override;
  void Redraw() override { display_.Redraw(); }

 private:
  // One event: the key words it gives are queued; the window's own events and keys act.
  void Handle(const SDL_Event& event);
  void SaveScreenshot();

  WindowDisplay& display_;
  Machine& machine_;
  std::deque<uint16_t> pending_;  // key words of events read but not yet handed over
};

}  // namespace basic
