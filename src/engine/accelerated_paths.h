// The statement loop's two direct calls into the acceleration component: an assignment's
// compiled form and NEXT's quick round. A build without the component (BASIC_ACCELERATION=0)
// has both decline, and the plain handlers run.
#pragma once

#include <cstdint>

#include "core/interpreter.h"
#include "core/work_area.h"

#if BASIC_ACCELERATION
#include "accel/acceleration.h"
#include "accel/next_round.h"
#endif

namespace basic {

#if BASIC_ACCELERATION

class AcceleratedPaths {
 public:
  explicit AcceleratedPaths(Interpreter& interpreter)
      : compiled_forms_(interpreter.acceleration().compiled_forms()),
        next_sites_(interpreter.acceleration().next_sites()) {}

  // The assignment whose name is at `name` through its compiled form; false when it has none.
  bool RunAssignmentAt(uint16_t name) { return compiled_forms_.RunCompiledAssignmentAt(name); }
  // NEXT's quick round from `position`, just after its token; false when it has none.
  bool QuickNext(Interpreter& interpreter, WorkArea& work_area, uint16_t position) {
    return next_round::QuickNext(interpreter, work_area, next_sites_, position);
  }

 private:
  CompiledForms& compiled_forms_;
  NextSites& next_sites_;
};

#else

class AcceleratedPaths {
 public:
  explicit AcceleratedPaths(Interpreter& /*interpreter*/) {}
  bool RunAssignmentAt(uint16_t /*name*/) { return false; }
  bool QuickNext(Interpreter& /*interpreter*/, WorkArea& /*work_area*/, uint16_t /*position*/) {
    return false;
  }
};

#endif

}  // namespace basic
