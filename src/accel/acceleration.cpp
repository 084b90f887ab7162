// The acceleration switch: every remembered form at once.
#include "accel/acceleration.h"

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/variables.h"

namespace basic {

void Acceleration::SetEnabled(bool on) {
  enabled_ = on;
  next_sites_.set_remembering(on);
  for_sites_.set_remembering(on);
  scan_memory_.set_remembering(on);
  compiled_forms_.set_enabled(on);
  Install(on);
  // What was remembered before stays unused while off, and the quick paths that test no
  // switch of their own find nothing.
  if (!on) Forget();
}

void Acceleration::Forget() {
  next_sites_.Forget();
  for_sites_.Forget();
  scan_memory_.Forget();
  compiled_forms_.Forget();
  lookups_.Forget();
}

void Acceleration::Install(bool on) {
  interpreter_.evaluator().set_accelerator(on ? &compiled_forms_ : nullptr);
  interpreter_.variables().set_lookup_accelerator(on ? &lookups_ : nullptr);
}

Acceleration::Acceleration(Interpreter& interpreter)
    : interpreter_(interpreter), lookups_(interpreter), compiled_forms_(interpreter, lookups_) {
  Install(true);
  interpreter.memory().SetWrapHook(
      [](void* acceleration) { static_cast<Acceleration*>(acceleration)->Forget(); }, this);
}

Acceleration::~Acceleration() { interpreter_.memory().SetWrapHook(nullptr, nullptr); }

}  // namespace basic
