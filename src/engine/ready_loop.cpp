// The Ready loop: the prompt, the typed line, and either storing it in the program (a numbered
// line) or running it at once (a direct line).
#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "engine/engine.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

constexpr uint16_t kCommandLineMaximum = 255;

}  // namespace

int Engine::ReadyLoop(bool print_ready) {
  for (;;) {
    if (print_ready) PrintReady();
    print_ready = true;
    interpreter_.console().ConsolePutChar('>');
    LineEnd read;
    do {
      // A cursor key on an empty line belongs to the screen editor; until it is there the key
      // is passed over and the same line is read on.
      read = interpreter_.keyboard()
                 .ReadLine(LineMode::kCommand, kCommandLineMaximum, work_area::kLineBuffer)
                 .end;
    } while (read == LineEnd::kEditorKey);
    if (read == LineEnd::kBreak) continue;

    TokenizeResult result;
    try {
      result = Tokenize(interpreter_, TokenizeMode::kTyped);
    } catch (const BasicError& error) {  // a line that cannot be tokenized is dropped whole
      interpreter_.console().ConsolePrintErrorMessage(error.code);
      FullReset();
      continue;
    }
    if (result == TokenizeResult::kStored) {
      FullReset();
      print_ready = false;
      continue;
    }
    if (Execute(work_area::kTokenizedLine) == RunEnd::kExit) return ExitToDos(0);
  }
}

void Engine::PrintReady() {
  interpreter_.console().ConsoleNewLine();
  interpreter_.console().ConsolePrintCounted("Ready");
  interpreter_.console().ConsolePutChar(0);
  interpreter_.console().ConsoleShowCursor();
  interpreter_.console().ConsoleNewLine();
}

}  // namespace basic
