// The held keys of a front-end with its own device, and their hand-over to the interpreter.
#include "host/held_keyboard.h"

#include <utility>

namespace basic {
namespace {

// The keys the Break poll acts on: those whose character code is 3 (Break, Ctrl-C).
bool IsBreakKey(uint16_t key) { return (key & 0xFF) == 0x03; }

}  // namespace

HeldKeyboard::HeldKeyboard(KeySink sink, std::optional<ScriptKeys> script,
                           const StopSignals& stop)
    : sink_(std::move(sink)), script_(std::move(script)), stop_(stop) {}

bool HeldKeyboard::WaitKey(uint16_t* key) {
  stop_.EndSessionIfStopped();
  if (script_ && script_->WaitKey(key)) return true;
  if (TakeTypedKey(key)) return true;
  Redraw();
  return ReadDeviceKey(true, key);
}

bool HeldKeyboard::TakeKey(uint16_t* key) {
  stop_.EndSessionIfStopped();
  if (script_ && script_->TakeKey(key)) return true;
  if (TakeTypedKey(key)) return true;
  return ReadDeviceKey(false, key);
}

bool HeldKeyboard::TakeTypedKey(uint16_t* key) {
  if (typed_.empty()) return false;
  *key = typed_.front();
  typed_.pop_front();
  return true;
}

void HeldKeyboard::Tick() {
  if (!script_ || !script_->Holding()) return;
  script_->Tick(sink_);
  if (++ticks_ < kTicksPerPoll) return;
  ticks_ = 0;
  Refresh();
}

uint32_t HeldKeyboard::TickInterval() { return script_ && script_->Holding() ? 1 : 0; }

void HeldKeyboard::Refresh() {
  stop_.EndSessionIfStopped();
  uint16_t key = 0;
  while (ReadDeviceKey(false, &key)) {
    if (IsBreakKey(key)) {
      sink_(key);
    } else {
      typed_.push_back(key);
    }
  }
  Redraw();
}

}  // namespace basic
