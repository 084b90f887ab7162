// ERROR n, which raises any code a program likes, and RESUME in its three forms, which ends an
// error handler.
#include <cstdint>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "engine/engine.h"
#include "engine/engine_statements.h"
#include "engine/statement_skip.h"
#include "eval/evaluator.h"
#include "program/program_store.h"

namespace basic {

void ErrorStatement(Interpreter& interpreter) {
  const uint8_t code = interpreter.evaluator().EvaluateByte();
  interpreter.text().RequireEndOfStatement();
  if (code == 0) Raise(ErrorCode::kIllegalFunctionCall);
  RaiseCode(code);
}

// RESUME: the failing statement again; RESUME NEXT: the statement after it; RESUME n: line n.
void ResumeStatement(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  TextScanner& text = interpreter.text();
  Engine& engine = interpreter.engine();
  if (work_area.Byte(work_area::kErrorHandlerRunning) == 0) {
    Raise(ErrorCode::kResumeWithoutError);
  }
  const uint16_t error_line = work_area.Word(work_area::kErlLine);
  const uint16_t resume_position = work_area.Word(work_area::kResumePosition);
  if (text.AtEndOfStatement()) {
    work_area.SetCurrentLine(error_line);
    work_area.SetByte(work_area::kErrorHandlerRunning, 0);
    engine.TraceLine(error_line);
    interpreter.execution().ContinueAtStatement(resume_position);
    return;
  }
  if (text.Accept(token::kNext)) {
    text.RequireEndOfStatement();
    work_area.SetCurrentLine(error_line);
    const uint16_t after =
        StatementEndFrom(interpreter, static_cast<uint16_t>(resume_position + 1), false);
    work_area.SetByte(work_area::kErrorHandlerRunning, 0);
    interpreter.execution().ContinueAtStatement(after);
    return;
  }
  // Line 0 is never a line, and a 0 reference is never resolved.
  if (text.Peek() == token::kLineNumber && text.WordAt(text.position() + 1) == 0) {
    Raise(ErrorCode::kUndefinedLineNumber);
  }
  const uint16_t line = interpreter.program().ResolveLineRef();
  work_area.SetByte(work_area::kErrorHandlerRunning, 0);
  interpreter.execution().StartAtLine(line);
}

}  // namespace basic
