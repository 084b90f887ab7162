// The terminal front-end's key source: keys read from the terminal in raw mode (so Ctrl-C is a
// key, not a signal), after the keys of a key script if one was given.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/script_keys.h"
#include "host/terminal_screen.h"
#include "platform/host_interfaces.h"

namespace basic {

class TerminalKeyboard : public KeyboardHost {
 public:
  // While a program runs the terminal is looked at each time the poll timer ticks: often
  // enough that a typed Ctrl-C stops a loop at once and output shows as it comes, rarely enough
  // to cost nothing.
  static constexpr std::chrono::milliseconds kRefreshPeriod{10};
  // While a script hold counts statements, the terminal is looked at every kTicksPerPoll of them.
  static constexpr uint32_t kTicksPerPoll = 2048;

  TerminalKeyboard(TerminalScreen& screen, KeySink sink, std::optional<ScriptKeys> script);

  // Redraws the screen, then waits for a key. False when the terminal has gone.
  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  // While a script hold is next, every statement is ticked so the hold counts them.
  void Tick() override;
  uint32_t TickInterval() override;
  // Keys typed meanwhile go into the keyboard buffer (where the Break poll sees them) and the
  // screen is redrawn.
  void Refresh() override;

 private:
  // One key from the terminal; with `wait` false, only one that is already there.
  bool ReadTerminalKey(bool wait, uint16_t* key);

  TerminalScreen& screen_;
  KeySink sink_;
  std::optional<ScriptKeys> script_;
  uint32_t ticks_ = 0;
};

}  // namespace basic
