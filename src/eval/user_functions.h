// User functions (FN), machine-code functions (USR) and the DEF statement in its three forms.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

class Evaluator;
class Interpreter;

// FN name [(arguments)] with the TextPointer just after the FN token. The numeric form leaves
// the value in the Accumulator; the string form writes it at the temporary top and returns its
// length. The wrong kind of function for the position is error 13.
void CallNumericUserFunction(Evaluator& evaluator);
uint8_t CallStringUserFunction(Evaluator& evaluator);

// USR [digit] (argument) with the TextPointer just after the USR token.
void CallNumericUsr(Evaluator& evaluator);
uint8_t CallStringUsr(Evaluator& evaluator);

// The TypeCode a USR routine was defined with, for the digit constant at `position` (right
// after the USR token); 0 when not defined.
uint8_t UsrTypeAt(Interpreter& interpreter, uint16_t position);

// DEF FN, DEF USR, DEF SEG: the statement handler of the DEF token.
void DefStatement(Interpreter& interpreter);

}  // namespace basic
