// The statement loop: walks tokenized text line by line and statement by statement, polls the
// Break key and the event traps before each statement and dispatches it on its first byte.
// The one recovery point for errors is here: Execute catches what a handler raises and hands
// it to error trapping, which either starts the handler line or ends the run.
#include <cstdint>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "core/line_number_text.h"
#include "core/program_line.h"
#include "core/statement_scan.h"
#include "core/tokens.h"
#include "engine/accelerated_paths.h"
#include "engine/engine.h"
#include "engine/engine_statements.h"
#include "eval/evaluator.h"

namespace basic {
namespace {

// Statement tokens run from AUTO to PLAY; ALL, AND, AS and CONSOLE never start a statement.
constexpr uint8_t kFirstStatementToken = token::kAuto;
constexpr uint8_t kLastStatementToken = token::kPlay;

// The ten statements written with a function token after the 0xFF prefix.
bool IsPrefixedStatement(uint8_t function_token) {
  switch (function_token) {
    case token::fn::kView:
    case token::fn::kWindow:
    case token::fn::kColor:
    case token::fn::kPreset:
    case token::fn::kPset:
    case token::fn::kDatestr:
    case token::fn::kMidstr:
    case token::fn::kTimestr:
    case token::fn::kCom:
    case token::fn::kStrig:
      return true;
    default:
      return false;
  }
}

// The first-byte table's entry for a statement token whose handler is not built.
void UnbuiltStatement(Interpreter& /*interpreter*/) { Raise(kUnbuiltStatementError); }

// 0xFF: the function token after it names one of the prefixed statements.
void PrefixedStatement(Interpreter& interpreter) {
  const uint8_t function_token = interpreter.text().NextRaw();
  if (!IsPrefixedStatement(function_token)) Raise(ErrorCode::kSyntaxError);
  const StatementHandler handler = interpreter.dispatch().prefixed_statements[function_token];
  if (handler == nullptr) Raise(kUnbuiltStatementError);
  handler(interpreter);
}

// Whether `byte` starts an assignment without LET; its handler is entered on the letter.
bool IsAssignmentLetter(uint8_t byte) { return static_cast<uint8_t>(byte - 'A') < 26; }

}  // namespace

void Engine::BuildFirstByteTable() {
  const DispatchTables& tables = interpreter_.dispatch();
  auto or_unbuilt = [](StatementHandler handler) {
    return handler != nullptr ? handler : &UnbuiltStatement;
  };
  for (int byte = 0; byte < 256; ++byte) {
    StatementHandler handler = &SyntaxErrorStatement;
    if (IsAssignmentLetter(static_cast<uint8_t>(byte))) {
      handler = or_unbuilt(tables.statements[token::kLet]);
    } else if (byte == '\'') {
      handler = or_unbuilt(tables.statements[token::kRem]);
    } else if (byte >= kFirstStatementToken && byte <= kLastStatementToken) {
      handler = or_unbuilt(tables.statements[byte]);
    } else if (byte == token::kFunctionPrefix) {
      handler = &PrefixedStatement;
    }
    first_byte_handlers_[byte] = handler;
  }
  assignment_in_text_ = or_unbuilt(tables.assignment_in_text);
}

void Engine::BreakStop() {
  PrintBreakMessage();
  interpreter_.console().ConsoleBell();
  execution_.StopFailed();
}

Engine::RunEnd Engine::Execute(uint16_t line_address) {
  if (first_byte_handlers_[0] == nullptr) BuildFirstByteTable();
  execution_.StartAtLine(line_address);
  for (;;) {
    try {
      return RunStatements();
    } catch (const BasicError& error) {
      RunEnd end;
      if (!HandleError(error.code, &end)) return end;
    }
  }
}

Engine::RunEnd Engine::RunStatements() {
  // A copy of the WorkArea view that never leaves this function: the compiler keeps its base
  // in a register, where a byte store through the shared view would make it read it again.
  WorkArea work_area = interpreter_.work_area();
  // The handlers' argument in a register of its own, not read from the engine for each call.
  Interpreter& interpreter = interpreter_;
  TextScanner& text = interpreter_.text();
  MachineStack& stack = interpreter_.stack();
  const StatementHandler* const handlers = first_byte_handlers_.data();
  AcceleratedPaths& accelerated = accelerated_;
  const StatementHandler assignment_in_text = assignment_in_text_;
  const KeyboardBios& keyboard_bios = interpreter_.machine().keyboard();
  // Entered with the transfer to the first line pending; afterwards the inner loop runs
  // statements until one asks for a transfer (empty statements and line ends cannot, so they
  // take no test for one), which is carried out here.
  for (;;) {
    const Transfer transfer = execution_.TakeTransfer();
    // A jump to a line (GOTO, GOSUB, a taken IF) is the transfer of loops: tested first.
    if (transfer == Transfer::kLine) [[likely]] {
      const uint16_t line = text.position();
      if (line == work_area.TextEnd()) return EndOfProgram();
      text.set_position(static_cast<uint16_t>(line + ProgramLine::kHeaderSize));
      BeginLine(work_area, line);
    }
    switch (transfer) {
      case Transfer::kNone:
      case Transfer::kLine:
        break;
      case Transfer::kStop:
        return StopHere(execution_.TakeStopFailed() ? RunEnd::kFailed : RunEnd::kFinished);
      case Transfer::kReady:
        return RunEnd::kFinished;
      case Transfer::kExit:
        return RunEnd::kExit;
    }
    for (;;) {
      work_area.SetWord(work_area::kStatementStackPointer, stack.pointer());
      uint16_t at = text.position();
      uint8_t byte;
      // Empty statements and line ends run nothing, so the stack pointer just recorded holds
      // for the statement they lead to; they are passed here with the pointer in a register.
      for (;;) {
        at = statement_scan::SkipToStatement(work_area, at, byte);
        if (byte != '\r') [[likely]]
          break;
        // The direct line ends the run; a program line goes on with the line whose header
        // the pointer now stands on.
        ++at;
        const bool direct = statement_scan::EndsDirectLine(work_area, work_area.CurrentLine());
        if (direct || at == work_area.TextEnd()) [[unlikely]] {
          work_area.SetIfFlag(false);
          text.set_position(at);
          if (!direct) return EndOfProgram();
          stack.set_pointer(work_area.Word(work_area::kStatementStackPointer));
          return RunEnd::kFinished;
        }
        BeginLine(work_area, at);
        at = static_cast<uint16_t>(at + ProgramLine::kHeaderSize);
      }
      // Host ticks, the Break poll and the event poll have nothing to do while no tick is due,
      // no key waits in the BIOS buffer, no expansion types out, no trap is armed (the poll
      // work's bytes) and no key is pending (a WorkArea byte, which a POKE may set): the usual
      // case costs one test of them all.
      auto poll_due = [&] {
        return keyboard_bios.PollDue() || work_area.Byte(work_area::kPendingKeyHeld) != 0;
      };
      // Every byte has its handler in the table; only an assignment is entered on its letter.
      // Assignments, the commonest statements, have a path of their own: their compiled form
      // is called directly, and only an assignment it declines takes the (always foreseen)
      // indirect call; the table's call then has fewer targets to tell apart.
      if (IsAssignmentLetter(byte)) {
        text.set_position(at);
        work_area.SetCurrentStatement(at);
        if (poll_due() && PollBeforeStatement()) [[unlikely]]
          break;  // a trap subroutine starts first
        if (!accelerated.RunAssignmentAt(at)) assignment_in_text(interpreter);
      } else {
        text.set_position(static_cast<uint16_t>(at + 1));
        work_area.SetCurrentStatement(at);
        if (poll_due() && PollBeforeStatement()) [[unlikely]]
          break;
        if (byte == token::kNext) {
          // NEXT, the other statement of every loop round, takes its quick round here without
          // a call; its handler does what the quick round leaves.
          if (!accelerated.QuickNext(interpreter, work_area, static_cast<uint16_t>(at + 1))) {
            handlers[byte](interpreter);
          }
        } else {
          handlers[byte](interpreter);
        }
      }
      if (execution_.transfer() != Transfer::kNone) break;
    }
  }
}

// Records the line as the current one and prints its trace mark. The TextPointer is left to
// the caller, which scans on from past the header in a register; only the trace mark needs it
// in place, as a Break while the mark goes to the printer stops at the start of the line.
void Engine::BeginLine(WorkArea& work_area, uint16_t line_address) {
  EnterLine(work_area, line_address);
  if (work_area.TraceMode() != trace_mode::kOff) [[unlikely]] {
    interpreter_.text().set_position(
        static_cast<uint16_t>(line_address + ProgramLine::kHeaderSize));
    TraceLine(line_address);
  }
}

void Engine::TraceLine(uint16_t line_address) {
  const WorkArea& work_area = interpreter_.work_area();
  if (work_area.TraceMode() == trace_mode::kOff) return;
  const uint16_t number = work_area.Word(line_address);
  if (number != 0) PrintTraceMark(number);
}

void Engine::PrintTraceMark(uint16_t line_number) {
  const bool to_printer = interpreter_.work_area().TraceMode() == trace_mode::kPrinter;
  auto put = [&](uint8_t byte) {
    if (to_printer) {
      interpreter_.printer().PrinterPutChar(byte);
    } else {
      interpreter_.console().ConsolePutChar(byte);
    }
  };
  const LineNumberText number = LineNumberDigits(line_number);
  put('<');
  for (uint8_t i = 0; i < number.length; ++i) put(number.digits[i]);
  put('>');
}

bool Engine::PollBeforeStatement() {
  KeyboardBios& keyboard_bios = interpreter_.machine().keyboard();
  keyboard_bios.Tick();
  if (!keyboard_bios.empty() || interpreter_.keyboard().ExpansionActive() ||
      interpreter_.work_area().Byte(work_area::kPendingKeyHeld) != 0) {
    BreakPoll();
  }
  const EventPollFunction event_poll = execution_.event_poll();
  if (event_poll == nullptr) return false;
  event_poll(interpreter_);
  return execution_.transfer() != Transfer::kNone;
}

// A key typed while the program runs: Ctrl-C stops it, any other key waits in the pending-key
// slot for the program's next keyboard read (only the newest such key survives).
void Engine::BreakPoll() {
  Keyboard& keyboard = interpreter_.keyboard();
  if (keyboard.KeyAvailable() && !execution_.BreakPollingOff()) keyboard.PollBreakKey();
}

Engine::RunEnd Engine::EndOfProgram() {
  if (interpreter_.work_area().Byte(work_area::kErrorHandlerRunning) != 0) {
    Raise(ErrorCode::kNoResume);
  }
  return StopHere(RunEnd::kFinished);
}

// Stop: outside direct mode the stop point is the current line at the TextPointer; the
// machine stack goes back to the statement level.
Engine::RunEnd Engine::StopHere(RunEnd end) {
  WorkArea& work_area = interpreter_.work_area();
  if (!execution_.IsDirectMode()) {
    work_area.SetWord(work_area::kStopLine, work_area.CurrentLine());
    work_area.SetWord(work_area::kStopStatement, interpreter_.text().position());
  }
  interpreter_.stack().set_pointer(work_area.Word(work_area::kStatementStackPointer));
  interpreter_.evaluator().Recover();
  execution_.TakeStopFailed();
  return end;
}

}  // namespace basic
