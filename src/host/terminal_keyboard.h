// The terminal front-end's key source: keys read from the terminal in raw mode (so Ctrl-C is a
// key, not a signal), after the keys of a key script if one was given. Keys typed while a
// program runs are held here and handed over when the interpreter asks, as a key script's are,
// so that none is lost to a statement that empties the keyboard buffer; only the Break keys go
// to the buffer at once, where the Break poll sees them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "host/script_keys.h"
#include "host/stop_signals.h"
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

  // A stop signal (`stop`) ends the session at the next wait, look or poll for keys.
  TerminalKeyboard(TerminalScreen& screen, KeySink sink, std::optional<ScriptKeys> script,
                   const StopSignals& stop);

  // Redraws the screen, then waits for a key. False when the terminal has gone.
  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  // While a script hold is next, every statement is ticked so the hold counts them.
  void Tick() override;
  uint32_t TickInterval() override;
  // Keys typed meanwhile are read: the Break keys go into the keyboard buffer (where the Break
  // poll sees them), the others are held. The screen is redrawn.
  void Refresh() override;

 private:
  // The oldest held key, if any.
  bool TakeTypedKey(uint16_t* key);
  // One key from the terminal; with `wait` false, only one that is already there.
  bool ReadTerminalKey(bool wait, uint16_t* key);

  TerminalScreen& screen_;
  KeySink sink_;
  const StopSignals& stop_;
  std::optional<ScriptKeys> script_;
  uint32_t ticks_ = 0;
  std::deque<uint16_t> typed_;  // read from the terminal, not yet asked for
};

}  // namespace basic
