// The parts of IF that every way of running it shares: the condition, the THEN or GOTO after
// it, the true branch, and the false one from the end of its scan for the ELSE.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

namespace if_branches {

// Sets the IF flag and evaluates the condition at the TextPointer.
bool IfCondition(Interpreter& interpreter);
// Reads the THEN or GOTO after the condition (error 2 for anything else) and returns it.
uint8_t IfKeyword(Interpreter& interpreter);
// A true condition after `keyword`: a jump to a line reference alone, or nothing, so that
// the statements after THEN run next.
void TakeThen(Interpreter& interpreter, uint8_t keyword);
// The text position just after the ELSE that belongs to the IF whose condition ended before
// `position`, or the carriage return of the line when there is none.
uint16_t FindElse(Interpreter& interpreter, uint16_t position);
// A false condition whose scan for the ELSE ended at `else_end`: on after the ELSE (a line
// reference there is a jump), or at the end of the line when there is none.
void TakeElse(Interpreter& interpreter, uint16_t else_end);

}  // namespace if_branches
}  // namespace basic
