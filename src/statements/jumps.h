// Line lists of ON ... GOTO/GOSUB and of the event-trap handlers, and the two steps of GOSUB.
#pragma once

#include <cstdint>

#include "core/interpreter.h"
#include "statements/control_stack.h"

namespace basic {

// Walks the comma-separated list of line references at the TextPointer. Element `n` (1-based)
// is resolved in place and its line address returned; every other element is only checked.
// Returns 0 when nothing is selected (n = 0 or the list is shorter). The statement must end
// after the list; any element that is not a line reference, or stray text, is error 2. The
// TextPointer is left at the end of the statement.
uint16_t SelectFromLineList(Interpreter& interpreter, uint8_t n);

// GOSUB's first step: the line its reference at the TextPointer leads to (a line number is
// resolved in place), the statement ending after it.
uint16_t GosubTarget(Interpreter& interpreter);
// GOSUB from its second step on: the statement pointer becomes the return position (the end
// of the statement at the TextPointer), the frame goes on the stack, the jump is set. Inline:
// a GOSUB that runs again and again is mostly this.
[[gnu::always_inline]] inline void GosubTo(Interpreter& interpreter, uint16_t target_line) {
  const uint16_t return_position = interpreter.text().position();
  interpreter.work_area().SetCurrentStatement(return_position);
  ControlStack::PushGosubFrame(interpreter, return_position);
  interpreter.execution().JumpToLine(target_line);
}

}  // namespace basic
