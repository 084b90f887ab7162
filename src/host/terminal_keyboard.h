// The terminal front-end's key source: keys read from the terminal in raw mode (so Ctrl-C is a
// key, not a signal), after the keys of a key script if one was given.
#pragma once

#include <cstdint>
#include <optional>

#include "host/script_keys.h"
#include "host/terminal_screen.h"
#include "platform/host_interfaces.h"

namespace basic {

class TerminalKeyboard : public KeyboardHost {
 public:
  // Statements between two looks at the terminal while a program runs: often enough that a
  // typed Ctrl-C stops a loop at once, rarely enough to cost nothing.
  static constexpr uint32_t kTicksPerPoll = 2048;

  TerminalKeyboard(TerminalScreen& screen, KeySink sink, std::optional<ScriptKeys> script);

  // Redraws the screen, then waits for a key. False when the terminal has gone.
  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  // Every kTicksPerPoll statements: keys typed meanwhile go into the keyboard buffer (where the
  // Break poll sees them) and the screen is redrawn. While a script hold is next, every
  // statement is ticked so the hold counts them.
  void Tick() override;
  uint32_t TickInterval() override;

 private:
  // One key from the terminal; with `wait` false, only one that is already there.
  bool ReadTerminalKey(bool wait, uint16_t* key);

  TerminalScreen& screen_;
  KeySink sink_;
  std::optional<ScriptKeys> script_;
  uint32_t ticks_ = 0;
};

}  // namespace basic
