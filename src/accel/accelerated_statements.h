// The accelerated twins of FOR, NEXT, WHILE, IF and GOSUB: each does what its plain handler
// does, answered from what the statement found when it ran before, and is the plain handler
// itself while the acceleration is switched off.
#pragma once

namespace basic {

class Interpreter;

// loop_statements.cpp
void AcceleratedFor(Interpreter& interpreter);
void AcceleratedNext(Interpreter& interpreter);
void AcceleratedWhile(Interpreter& interpreter);

// jump_statements.cpp
void AcceleratedIf(Interpreter& interpreter);
void AcceleratedGosub(Interpreter& interpreter);

}  // namespace basic
