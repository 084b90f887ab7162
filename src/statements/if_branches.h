// The parts of IF that every way of running it shares: the condition, the THEN or GOTO after
// it, the true branch, and the false one from the end of its scan for the ELSE.
#pragma once

#include <cstdint>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace if_branches {

// The small parts are inline: an IF that runs again and again is mostly them.

inline bool IsLineReference(uint8_t byte) {
  return byte == token::kLineNumber || byte == token::kLinePointer;
}

// Sets the IF flag and evaluates the condition at the TextPointer.
inline bool IfCondition(Interpreter& interpreter) {
  interpreter.work_area().SetIfFlag(true);
  return interpreter.evaluator().EvaluateCondition();
}

// Reads the THEN or GOTO after the condition (error 2 for anything else) and returns it.
inline uint8_t IfKeyword(Interpreter& interpreter) {
  const uint8_t keyword = interpreter.text().Next();
  if (keyword != token::kThen && keyword != token::kGoto) Raise(ErrorCode::kSyntaxError);
  return keyword;
}
// A true condition after `keyword`: a jump to a line reference alone, or nothing, so that
// the statements after THEN run next.
void TakeThen(Interpreter& interpreter, uint8_t keyword);
// The text position just after the ELSE that belongs to the IF whose condition ended before
// `position`, or the carriage return of the line when there is none.
uint16_t FindElse(Interpreter& interpreter, uint16_t position);
// A false condition whose scan for the ELSE ended at `else_end`: on after the ELSE (a line
// reference there is a jump), or at the end of the line when there is none.
inline void TakeElse(Interpreter& interpreter, uint16_t else_end) {
  TextScanner& text = interpreter.text();
  text.set_position(else_end);
  if (text.PeekRaw() == token::kEndOfLine) return;
  if (IsLineReference(text.Peek())) GotoStatement(interpreter);
}

}  // namespace if_branches
}  // namespace basic
