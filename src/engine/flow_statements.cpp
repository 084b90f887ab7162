// The statements that control execution itself: RUN, END, STOP, CONT, NEW, TRON, TROFF and
// SYSTEM.
#include <cstdint>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "engine/engine_statements.h"
#include "program/program_files.h"
#include "program/program_store.h"
#include "statements/control_stack.h"

namespace basic {

// RUN [line number], or RUN name [, R]: the program file loaded first; with R the open files
// stay open.
void RunStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  interpreter.stack().Reset();
  ControlStack(interpreter).Clear();
  uint16_t line = interpreter.work_area().TextStart();
  if (!text.AtEndOfStatement() && text.Peek() != token::kLineNumber) {
    ParseProgramName(interpreter);
    const bool keep_files = ReadProgramOption(interpreter, "R") == 'R';
    if (!keep_files) links::CloseAllFiles(interpreter);
    LoadProgram(interpreter, LoadMode::kReplace);
    interpreter.resets().StartProgram(interpreter.work_area().TextStart());
    return;
  }
  if (!text.AtEndOfStatement()) {
    text.NextRaw();
    const uint16_t number = text.WordAt(text.position());
    text.set_position(static_cast<uint16_t>(text.position() + 2));
    const LineSearch search = interpreter.program().FindLine(number);
    if (!search.found) Raise(ErrorCode::kUndefinedLineNumber);
    line = search.address;
  }
  links::CloseAllFiles(interpreter);
  interpreter.resets().StartProgram(line);
}

void EndStatement(Interpreter& interpreter) {
  interpreter.text().RequireEndOfStatement();
  links::CloseAllFiles(interpreter);
  interpreter.execution().Stop();
}

void StopStatement(Interpreter& interpreter) {
  interpreter.text().RequireEndOfStatement();
  interpreter.engine().BreakStop();
}

// CONT [N]: N switches the Break poll off until the next CONT or RUN. Only a direct CONT
// continues; in a program it just sets the flag.
void ContStatement(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  TextScanner& text = interpreter.text();
  const bool no_break = text.Accept('N');
  work_area.SetByte(work_area::kContNFlag, no_break ? 1 : 0);
  text.RequireEndOfStatement();
  if (!interpreter.execution().IsDirectMode()) return;
  const uint16_t stop_line = work_area.Word(work_area::kStopLine);
  const uint16_t stop_statement = work_area.Word(work_area::kStopStatement);
  if (stop_line == 0 || stop_statement == work_area.TextEnd()) {
    Raise(ErrorCode::kCantContinue);
  }
  work_area.SetCurrentLine(stop_line);
  interpreter.execution().ContinueAtStatement(stop_statement);
}

void NewStatement(Interpreter& interpreter) {
  interpreter.text().RequireEndOfStatement();
  Engine& engine = interpreter.engine();
  WorkArea& work_area = interpreter.work_area();
  engine.ClearProgram();
  work_area.SetByte(work_area::kTraceMode, trace_mode::kOff);
  work_area.SetByte(work_area::kProtectedFlag, 0);
  links::ResetGraphicsWindow(interpreter);
  engine.FullReset();
  interpreter.execution().ReturnToReady();
}

// TRON [P]: trace marks on the screen, or with P on the printer.
void TronStatement(Interpreter& interpreter) {
  const bool to_printer = interpreter.text().Accept('P');
  interpreter.work_area().SetByte(work_area::kTraceMode,
                                  to_printer ? trace_mode::kPrinter : trace_mode::kScreen);
}

void TroffStatement(Interpreter& interpreter) {
  interpreter.work_area().SetByte(work_area::kTraceMode, trace_mode::kOff);
}

void SystemStatement(Interpreter& interpreter) { interpreter.execution().Exit(); }

}  // namespace basic
