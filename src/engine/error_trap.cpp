// Error reporting and trapping: what happens to an error code that reaches the statement loop,
// the messages with their line numbers, the Break message and the ON ERROR state.
#include <cstdint>

#include "console/console.h"
#include "core/interpreter.h"
#include "core/line_number_text.h"
#include "engine/engine.h"
#include "eval/evaluator.h"

namespace basic {

// Either starts the program's error handler (returns true: the statement loop goes on there)
// or prints the message, beeps and stops at the failing statement (returns false with `end`).
// An error of a program load instead ends in a full reset and Ready (Execution's error road).
bool Engine::HandleError(ErrorCode code, RunEnd* end) {
  WorkArea& work_area = interpreter_.work_area();
  execution_.ClearTransfer();
  interpreter_.evaluator().Recover();
  if (execution_.TakeResettingErrors()) {
    interpreter_.console().ConsolePrintErrorMessage(code);
    FullReset();
    *end = RunEnd::kFailed;
    return false;
  }
  if (code == ErrorCode::kBreak) {
    PrintBreakMessage();
  } else {
    const bool direct = execution_.IsDirectMode();
    work_area.SetByte(work_area::kErrValue, static_cast<uint8_t>(code));
    work_area.SetWord(work_area::kErlLine,
                      direct ? work_area::kTokenizedLine : work_area.CurrentLine());
    const uint16_t target = work_area.Word(work_area::kOnErrorTarget);
    if (!direct && target != 0 && work_area.Byte(work_area::kErrorHandlerRunning) == 0) {
      work_area.SetByte(work_area::kErrorHandlerRunning, 1);
      work_area.SetWord(work_area::kResumePosition, work_area.CurrentStatement());
      interpreter_.stack().set_pointer(work_area.Word(work_area::kStatementStackPointer));
      execution_.StartAtLine(target);
      return true;
    }
    work_area.SetByte(work_area::kErrorHandlerRunning, 0);
    interpreter_.console().ConsolePrintErrorMessage(code);
    PrintLineSuffix();
    interpreter_.console().ConsoleNewLine();
  }
  interpreter_.console().ConsoleBell();
  interpreter_.text().set_position(work_area.CurrentStatement());
  *end = StopHere(RunEnd::kFailed);
  return false;
}

void Engine::PrintBreakMessage() {
  interpreter_.console().ConsoleNewLine();
  interpreter_.console().ConsolePrintCounted("Break");
  PrintLineSuffix();
  interpreter_.console().ConsoleNewLine();
}

// " in ", the line number and a blank, when a program line is running.
void Engine::PrintLineSuffix() {
  if (execution_.IsDirectMode()) return;
  interpreter_.console().ConsolePrintCounted(" in ");
  const LineNumberText number = LineNumberDigits(execution_.CurrentLineNumber());
  Console& console = interpreter_.console();
  for (uint8_t i = 0; i < number.length; ++i) console.ConsolePutChar(number.digits[i]);
  interpreter_.console().ConsolePutChar(' ');
}

}  // namespace basic
