// The error-trap part of Execution that raises: switching trapping off inside a handler.
#include "core/execution.h"

#include "errors/basic_error.h"

namespace basic {

void Execution::SetOnErrorTarget(uint16_t line_address) {
  work_area_.SetWord(work_area::kOnErrorTarget, line_address);
  if (line_address != 0 || work_area_.Byte(work_area::kErrorHandlerRunning) == 0) return;
  // Switching trapping off inside the handler reports the handled error where it happened.
  work_area_.SetCurrentLine(work_area_.Word(work_area::kErlLine));
  work_area_.SetCurrentStatement(work_area_.Word(work_area::kResumePosition));
  RaiseCode(work_area_.Byte(work_area::kErrValue));
}

}  // namespace basic
