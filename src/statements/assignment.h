// The lookup every assigning statement makes, and the store of an evaluated value into it.
#pragma once

#include "eval/variables.h"
#include "numeric/number.h"

namespace basic {

class Interpreter;

// Reads a variable reference at the TextPointer (blanks skipped), creating the variable or
// array if needed, and returns the place of its value. A FIELD string variable (descriptor
// location not 0) is refused with error 5: such variables change only through LSET and RSET.
VariableRef LookupForAssignment(Interpreter& interpreter);

// Stores the result of the last evaluation, of type `value_type` (the Accumulator, or the
// StringResult for a string), into `target`: a number is converted to the target's type
// (error 6 for an integer out of range); the other kind is error 13.
void StoreEvaluated(Interpreter& interpreter, const VariableRef& target, TypeCode value_type);

// The places a LET read from the text went through: its variable, the TextPointer after the
// variable's name and the start of its expression.
struct LetParts {
  VariableRef target;
  uint16_t after_target = 0;
  uint16_t expression = 0;
};
// LET from the variable name at the TextPointer (blanks skipped) to the end of its expression.
LetParts LetFromText(Interpreter& interpreter);

}  // namespace basic
