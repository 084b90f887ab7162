// The terminal front-end's key source: keys read from the terminal in raw mode (so Ctrl-C is a
// key, not a signal), held and handed over as HeldKeyboard does.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/held_keyboard.h"
#include "host/script_keys.h"
#include "host/terminal_screen.h"

namespace basic {

class TerminalKeyboard : public HeldKeyboard {
 public:
  // While a program runs the terminal is looked at each time the poll timer ticks: often
  // enough that a typed Ctrl-C stops a loop at once and output shows as it comes, rarely enough
  // to cost nothing.
  static constexpr std::chrono::milliseconds kRefreshPeriod{10};

  TerminalKeyboard(TerminalScreen& screen, KeySink sink, std::optional<ScriptKeys> script);

 protected:
  // False when waiting and the terminal has gone.
  bool ReadDeviceKey(bool wait, uint16_t* key) override;
  void Redraw() override { screen_.Redraw(); }

 private:
  TerminalScreen& screen_;
};

}  // namespace basic
