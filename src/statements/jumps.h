// Line lists of ON ... GOTO/GOSUB and of the event-trap handlers.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// Walks the comma-separated list of line references at the TextPointer. Element `n` (1-based)
// is resolved in place and its line address returned; every other element is only checked.
// Returns 0 when nothing is selected (n = 0 or the list is shorter). The statement must end
// after the list; any element that is not a line reference, or stray text, is error 2. The
// TextPointer is left at the end of the statement.
uint16_t SelectFromLineList(Interpreter& interpreter, uint8_t n);

}  // namespace basic
