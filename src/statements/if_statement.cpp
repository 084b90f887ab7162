// IF condition THEN/GOTO ... [ELSE ...]: a true condition runs the rest of the line (an ELSE
// then ends the statement); a false one scans forward for the ELSE of this IF, counting the
// IFs nested in between.
#include "accel/acceleration.h"
#include "accel/scan_memory.h"
#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "core/text_items.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

// A line reference: its marker byte and a word.
constexpr uint16_t kLineReferenceBytes = 3;

bool IsLineReference(uint8_t byte) {
  return byte == token::kLineNumber || byte == token::kLinePointer;
}

// The text position just after the ELSE that belongs to the IF whose condition ended before
// `position`, or the carriage return of the line when there is none.
uint16_t FindElse(Interpreter& interpreter, uint16_t position) {
  WorkArea& work_area = interpreter.work_area();
  int nesting = 0;
  for (;;) {
    const uint8_t byte = work_area.Byte(position);
    if (byte == token::kEndOfLine) return position;
    if (byte == token::kRem || byte == '\'') {
      return static_cast<uint16_t>(WorkAreaItems(work_area).CommentEnd(position));
    }
    position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
    if (byte == token::kIf) {
      // Past the nested IF's condition to its THEN or GOTO.
      for (uint8_t next = work_area.Byte(position); next != token::kThen && next != token::kGoto;
           next = work_area.Byte(position)) {
        if (next == token::kEndOfLine) Raise(ErrorCode::kSyntaxError);
        position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
      }
      ++nesting;
    } else if (byte == token::kElse) {
      if (nesting == 0) return position;
      --nesting;
    }
  }
}

// FindElse for an IF whose scan is not remembered: the scan, remembered when it starts in the
// program text. Out of line, so that the remembered case saves no more registers than it uses.
[[gnu::noinline]] uint16_t ScanForElse(Interpreter& interpreter, uint16_t position, uint16_t line,
                                       uint32_t generation) {
  const WorkArea& work_area = interpreter.work_area();
  const uint16_t end = FindElse(interpreter, position);
  interpreter.acceleration().scan_memory().Remember(position, line, token::kElse, generation,
                                                    {end, line}, work_area);
  return end;
}

// A false condition: on after this IF's ELSE, or at the end of the line when it has none. The
// end of the scan is answered from the Engine's ScanMemory when the same scan ran before and
// neither the program nor any poked byte has changed since.
void TakeElse(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint16_t position = text.position();
  const uint32_t generation = interpreter.memory().generation();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const ScanMemory::Match* known =
      interpreter.acceleration().scan_memory().Find(position, line, token::kElse, generation);
  text.set_position(known != nullptr ? known->position
                                     : ScanForElse(interpreter, position, line, generation));
  if (text.PeekRaw() == token::kEndOfLine) return;
  if (IsLineReference(text.Peek())) GotoStatement(interpreter);
}

}  // namespace

void IfStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  work_area.SetIfFlag(true);
  const bool condition = interpreter.evaluator().EvaluateCondition();
  // A true condition followed by THEN or GOTO and a resolved line reference alone, as the same
  // bytes were found before: the jump without reading them again. Only the TextPointer, which
  // the jump sets, would differ.
  const uint16_t after_condition = text.position();
  const uint32_t generation = interpreter.memory().generation();
  ScanMemory& scan_memory = interpreter.acceleration().scan_memory();
  if (condition) {
    if (const ScanMemory::Match* jump = scan_memory.Find(after_condition, work_area.CurrentLine(),
                                                         token::kThen, generation)) [[likely]] {
      interpreter.execution().JumpToLine(jump->line);
      return;
    }
  }
  const uint8_t keyword = text.Next();
  if (keyword != token::kThen && keyword != token::kGoto) Raise(ErrorCode::kSyntaxError);
  if (condition) {
    const uint8_t next = text.Peek();
    if (next == token::kLinePointer) [[likely]] {
      // A reference that already holds its line's address (every run of the jump after its
      // first), as GOTO reads it, without a second look for it.
      const uint16_t at = text.position();
      const uint16_t target = text.WordAt(static_cast<uint16_t>(at + 1));
      text.set_position(static_cast<uint16_t>(at + kLineReferenceBytes));
      text.RequireEndOfStatement();
      scan_memory.Remember(after_condition, work_area.CurrentLine(), token::kThen, generation,
                           ScanMemory::Match{0, target}, work_area);
      interpreter.execution().JumpToLine(target);
    } else if (keyword == token::kGoto || next == token::kLineNumber) {
      GotoStatement(interpreter);
    }
    return;  // otherwise the statements after THEN run next
  }
  TakeElse(interpreter);
}

}  // namespace basic
