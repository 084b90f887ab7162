// The engine's session entry and the execution state the rest of the interpreter asks about.
#include "core/engine.h"

#include "core/engine_links.h"
#include "core/interpreter.h"
#include "platform/video_bios.h"
#include "program/program_line.h"

namespace basic {

Engine::Engine(Interpreter& interpreter) : interpreter_(interpreter) {}

int Engine::Start() {
  bool run_program = false;
  if (!StartUp(&run_program)) return ExitToDos(kStartUpFailedStatus);
  if (!run_program) {
    FullReset();
    return ReadyLoop(true);
  }
  // The command line named a program: its RUN statement waits in the tokenized line buffer.
  links::CloseAllFiles(interpreter_);
  ClearVariables();
  RunReset();
  RunEnd end = Execute(work_area::kTokenizedLine);
  if (end == RunEnd::kExit) return ExitToDos(0);
  if (quiet_) return ExitToDos(end == RunEnd::kFinished ? 0 : kQuietFailureStatus);
  return ReadyLoop(true);
}

int Engine::ExitToDos(int status) {
  links::CloseAllFiles(interpreter_);
  VideoBios& video = interpreter_.machine().video();
  video.SetMode(2);
  video.SetCursorShape(VideoBios::kCursorShown);
  return status;
}

bool Engine::IsDirectMode() const {
  const WorkArea& work_area = interpreter_.work_area();
  const uint16_t line = work_area.CurrentLine();
  return line == 0 || work_area.Word(line) == 0;
}

uint16_t Engine::CurrentLineNumber() const {
  const WorkArea& work_area = interpreter_.work_area();
  const uint16_t line = work_area.CurrentLine();
  return line == 0 ? 0 : work_area.Word(line);
}

bool Engine::BreakPollingOff() const {
  return interpreter_.work_area().Byte(work_area::kContNFlag) != 0;
}

}  // namespace basic
