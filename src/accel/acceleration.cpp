// The acceleration switch: every remembered form at once.
#include "accel/acceleration.h"

#include "core/interpreter.h"
#include "eval/evaluator.h"

namespace basic {

void Acceleration::SetEnabled(bool on) {
  enabled_ = on;
  next_sites_.set_remembering(on);
  for_sites_.set_remembering(on);
  scan_memory_.set_remembering(on);
  interpreter_.evaluator().set_compiling(on);
}

}  // namespace basic
