// The engine's session entry and its way back to DOS.
#include "engine/engine.h"

#include "core/interpreter.h"
#include "core/program_line.h"
#include "engine/engine_links.h"
#include "platform/video_bios.h"

namespace basic {

Engine::Engine(Interpreter& interpreter)
    : interpreter_(interpreter),
      execution_(interpreter.execution()),
      accelerated_(interpreter) {}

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
  links::CloseAllFilesUnreported(interpreter_);
  VideoBios& video = interpreter_.machine().video();
  video.SetMode(2);
  video.SetCursorShape(VideoBios::kCursorShown);
  return status;
}

}  // namespace basic
