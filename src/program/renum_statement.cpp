// RENUM [new] [, [old] [, increment]]: renumbers the lines from old on, and every line
// reference with them; references to missing lines are reported and keep their numbers.
#include <cstdint>

#include "console/console.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "numeric/word_digits.h"
#include "program/program_commands.h"
#include "program/program_store.h"
#include "program/token_walk.h"

namespace basic {
namespace {

struct RenumArguments {
  uint16_t new_number = 10;
  uint16_t old_number = 0;  // 0: from the first line
  uint16_t increment = 10;
};

// A line number: a 0x1E reference, or "." for the last line's number (`empty_dot` when the
// program has no lines).
bool TakeNumber(Interpreter& interpreter, bool allow_dot, uint16_t empty_dot, uint16_t* number) {
  TextScanner& text = interpreter.text();
  const uint8_t byte = text.Peek();
  if (byte == token::kLineNumber) {
    *number = text.WordAt(static_cast<uint16_t>(text.position() + 1));
    text.set_position(static_cast<uint16_t>(text.position() + 3));
    return true;
  }
  if (allow_dot && byte == '.') {
    text.NextRaw();
    ProgramStore& program = interpreter.program();
    *number = program.Empty() ? empty_dot : program.LastLineNumber();
    return true;
  }
  return false;
}

RenumArguments ParseRenum(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  RenumArguments args;
  if (TakeNumber(interpreter, true, 10, &args.new_number) && args.new_number == 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  if (text.Accept(',')) {
    if (TakeNumber(interpreter, true, 0, &args.old_number) && args.old_number == 0) {
      Raise(ErrorCode::kIllegalFunctionCall);
    }
    if (text.Accept(',') && TakeNumber(interpreter, false, 0, &args.increment) &&
        args.increment == 0) {
      Raise(ErrorCode::kIllegalFunctionCall);
    }
  }
  text.RequireEndOfStatement();
  return args;
}

// "Undefined line number in N " on a line of its own, for a reference RENUM cannot follow.
void ReportMissingTarget(Interpreter& interpreter, uint16_t line_number) {
  Console& console = interpreter.console();
  interpreter.console().ConsolePrintErrorMessage(ErrorCode::kUndefinedLineNumber);
  console.ConsolePrintCounted(" in ");
  const WordDigits digits = DecimalWordDigits(line_number);
  for (uint8_t digit : digits.Text()) console.ConsolePutChar(digit);
  console.ConsolePutChar(' ');
  console.ConsoleNewLine();
}

// Every reference back to a line number, now the target's new one; the references that were
// not resolved are the ones whose line does not exist.
void UnresolveAndReport(Interpreter& interpreter) {
  ProgramStore& program = interpreter.program();
  WorkArea& work_area = interpreter.work_area();
  const uint32_t end = program.TextEnd();
  for (uint32_t at = program.TextStart(); at < end;) {
    const ProgramLine line = program.LineAt(static_cast<uint16_t>(at));
    ForEachLineReference(work_area, line, [&](uint16_t marker) {
      const uint16_t value = work_area.Word(static_cast<uint16_t>(marker + 1));
      if (work_area.Byte(marker) == token::kLinePointer) {
        work_area.SetByte(marker, token::kLineNumber);
        work_area.SetWord(static_cast<uint16_t>(marker + 1), program.LineAt(value).Number());
      } else if (value != 0) {
        ReportMissingTarget(interpreter, line.Number());
      }
    });
    at += line.Size();
  }
}

}  // namespace

void RenumStatement(Interpreter& interpreter) {
  const RenumArguments args = ParseRenum(interpreter);
  ProgramStore& program = interpreter.program();
  if (!program.Empty()) {
    const LineSearch from = program.FindLine(args.old_number);
    // Renumbering never changes the order of the lines.
    if (from.previous_number != 0 &&
        (from.address == program.TextEnd() || from.previous_number >= args.new_number)) {
      Raise(ErrorCode::kIllegalFunctionCall);
    }
    const LineCount lines = program.CountLines(from.address);
    const uint64_t last_new = args.new_number + uint64_t{lines.count - 1u} * args.increment;
    if (last_new > 0xFFFF) Raise(ErrorCode::kIllegalFunctionCall);

    program.ResolveAll();
    uint32_t number = args.new_number;
    for (uint32_t at = from.address; at < program.TextEnd(); number += args.increment) {
      ProgramLine line = program.LineAt(static_cast<uint16_t>(at));
      line.SetNumber(static_cast<uint16_t>(number));
      at += line.Size();
    }
    UnresolveAndReport(interpreter);
  }
  interpreter.resets().FullReset();
  interpreter.execution().ReturnToReady();
}

}  // namespace basic
