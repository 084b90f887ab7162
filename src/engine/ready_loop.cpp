// The Ready loop: the prompt, the typed line, and either storing it in the program (a numbered
// line) or running it at once (a direct line).
#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "engine/engine.h"
#include "program/screen_editor.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

constexpr uint16_t kCommandLineMaximum = 255;

LineRead ReadCommandLine(Interpreter& interpreter) {
  return interpreter.keyboard().ReadLine(LineMode::kCommand, kCommandLineMaximum,
                                         work_area::kLineBuffer);
}

// A cursor key on an empty command line enters the screen editor, which ends with Break or an
// error; after a Break that left the prompt row as it was the next line is read there, again
// perhaps into the editor. Anything else ends as a Break: the loop prints Ready.
LineRead EditScreen(Engine& engine, Interpreter& interpreter, uint8_t key) {
  for (;;) {
    EditorExit exit;
    try {
      exit = RunScreenEditor(interpreter, key);
    } catch (const BasicError& error) {  // a changed line that could not be stored
      interpreter.console().ConsolePrintErrorMessage(error.code);
      engine.FullReset();
      return {LineEnd::kBreak, 0, 0};
    }
    engine.FullReset();
    if (exit == EditorExit::kReady) return {LineEnd::kBreak, 0, 0};
    LineRead read = ReadCommandLine(interpreter);
    if (read.end != LineEnd::kEditorKey) return read;
    key = read.editor_key;
  }
}

}  // namespace

int Engine::ReadyLoop(bool print_ready) {
  for (;;) {
    if (print_ready) PrintReady();
    print_ready = true;
    interpreter_.console().ConsolePutChar('>');
    LineRead read = ReadCommandLine(interpreter_);
    if (read.end == LineEnd::kEditorKey) read = EditScreen(*this, interpreter_, read.editor_key);
    if (read.end != LineEnd::kEnter) continue;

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
