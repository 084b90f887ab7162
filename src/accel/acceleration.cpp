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
  Evaluator& evaluator = interpreter_.evaluator();
  evaluator.set_accelerator(on ? &compiled_forms_ : nullptr);
  evaluator.set_direct_operands(on);
  interpreter_.variables().set_remembering_lookups(on);
  // What was remembered before stays unused while off, and the quick paths that test no
  // switch of their own find nothing.
  if (!on) Forget();
}

void Acceleration::Forget() {
  next_sites_.Forget();
  for_sites_.Forget();
  scan_memory_.Forget();
  compiled_forms_.Forget();
  interpreter_.variables().ForgetLookups();
}

Acceleration::Acceleration(Interpreter& interpreter)
    : interpreter_(interpreter), compiled_forms_(interpreter) {
  interpreter.evaluator().set_accelerator(&compiled_forms_);
  interpreter.memory().SetWrapHook(
      [](void* acceleration) { static_cast<Acceleration*>(acceleration)->Forget(); }, this);
}

Acceleration::~Acceleration() { interpreter_.memory().SetWrapHook(nullptr, nullptr); }

}  // namespace basic
