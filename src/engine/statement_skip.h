// Stepping over tokenized text without running it: to the end of a statement or of the line.
// Strings, constants and line references are stepped over whole, since their bytes may hold
// ":" or the carriage-return byte.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// The ":" or carriage return that ends the statement containing `position`; with
// `stop_at_else` an ELSE token ends it too.
uint16_t StatementEndFrom(Interpreter& interpreter, uint16_t position, bool stop_at_else);

// The carriage return of the line; a comment (REM or "'") is plain text up to it.
uint16_t LineEndFrom(Interpreter& interpreter, uint16_t position);

}  // namespace basic
