// The key source of a front-end with a device of its own (a terminal, a window): keys read from
// the device after the keys of a key script if one was given. Keys typed while a program runs
// are held here and handed over when the interpreter asks, as a key script's are, so that none
// is lost to a statement that empties the keyboard buffer; only the Break keys go to the buffer
// at once, where the Break poll sees them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "host/script_keys.h"
#include "host/stop_signals.h"
#include "platform/host_interfaces.h"

namespace basic {

class HeldKeyboard : public KeyboardHost {
 public:
  // While a script hold counts statements, the device is looked at every kTicksPerPoll of them.
  static constexpr uint32_t kTicksPerPoll = 2048;

  // A stop signal ends the session (SessionEnd) at the next ask for a key or refresh.
  HeldKeyboard(KeySink sink, std::optional<ScriptKeys> script, const StopSignals& stop);

  // Brings the screen up to date, then waits for a key. False when the device has gone.
  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  // While a script hold is next, every statement is ticked so the hold counts them.
  void Tick() override;
  uint32_t TickInterval() override;
  // Keys typed meanwhile are read: the Break keys go into the keyboard buffer (where the Break
  // poll sees them), the others are held. The screen is brought up to date.
  void Refresh() override;

 protected:
  // One key from the device; with `wait` false, only one that is already there. A wait that
  // returns false ends the session.
  virtual bool ReadDeviceKey(bool wait, uint16_t* key) = 0;
  // Shows the screen as it is now.
  virtual void Redraw() = 0;
  // For a device's wait that a signal cuts short.
  const StopSignals& stop() const { return stop_; }

 private:
  // The oldest held key, if any.
  bool TakeTypedKey(uint16_t* key);

  KeySink sink_;
  std::optional<ScriptKeys> script_;
  const StopSignals& stop_;
  uint32_t ticks_ = 0;
  std::deque<uint16_t> typed_;  // read from the device, not yet asked for
};

}  // namespace basic
