// The terminal front-end's key source: keys read from the terminal in raw mode (so Ctrl-C is a
// key, not a signal), held and handed over as HeldKeyboard does. A terminal cannot show pixels:
// F12 shows the picture of the planes as coloured blocks until the next key.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

  // `picture` gives the planes' picture that F12 shows.
  TerminalKeyboard(TerminalScreen& screen, KeySink sink, std::optional<ScriptKeys> script,
                   const StopSignals& stop, std::function<std::vector<uint8_t>()> picture);

 protected:
  // False when waiting and the terminal has gone.
  bool ReadDeviceKey(bool wait, uint16_t* key) override;
  void Redraw() override { screen_.Redraw(); }

 private:
  // F12: the picture until the next key, which is not passed on.
  void ShowPicture();

  TerminalScreen& screen_;
  std::function<std::vector<uint8_t>()> picture_;
};

}  // namespace basic
