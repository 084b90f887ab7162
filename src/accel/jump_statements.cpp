// The accelerated IF and GOSUB: an IF remembers the end of its scan for the ELSE and the line
// of its THEN's jump, a GOSUB its target line and the end of its statement (ScanMemory).
#include <cstdint>

#include "accel/accelerated_statements.h"
#include "accel/acceleration.h"
#include "accel/scan_memory.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/variables.h"
#include "statements/if_branches.h"
#include "statements/jumps.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

namespace ib = if_branches;

// FindElse for an IF whose scan is not remembered: the scan, remembered when it starts in the
// program text. Out of line, so that the remembered case saves no more registers than it uses.
[[gnu::noinline]] uint16_t ScanForElse(Interpreter& interpreter, uint16_t position, uint16_t line,
                                       uint32_t generation) {
  const uint16_t end = ib::FindElse(interpreter, position);
  interpreter.acceleration().scan_memory().Remember(position, line, token::kElse, generation,
                                                    {end, line}, interpreter.work_area());
  return end;
}

// A true condition whose jump is not remembered, the TextPointer after the condition: the THEN
// or GOTO and what follows it; a jump to a reference that already holds its line's address is
// remembered once taken. The key is read here again, so the caller keeps nothing for it.
[[gnu::noinline]] void TakeThenAnew(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint16_t after_condition = text.position();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const uint32_t generation = interpreter.memory().generation();
  const uint8_t keyword = ib::IfKeyword(interpreter);
  const bool resolved = text.Peek() == token::kLinePointer;
  const uint16_t target = text.WordAt(static_cast<uint16_t>(text.position() + 1));
  ib::TakeThen(interpreter, keyword);
  if (resolved) {
    interpreter.acceleration().scan_memory().Remember(after_condition, line, token::kThen,
                                                      generation, ScanMemory::Match{0, target},
                                                      interpreter.work_area());
  }
}

}  // namespace

void AcceleratedIf(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled()) [[unlikely]] {
    IfStatement(interpreter);
    return;
  }
  TextScanner& text = interpreter.text();
  // IfCondition with the compiled forms called directly rather than through the evaluator.
  interpreter.work_area().SetIfFlag(true);
  const bool condition = acceleration.compiled_forms().EvaluateCondition();
  // Read after the evaluation, so that nothing needs keeping across it.
  ScanMemory& scan_memory = interpreter.acceleration().scan_memory();
  const uint16_t after_condition = text.position();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const uint32_t generation = interpreter.memory().generation();
  if (condition) {
    // A true condition followed by THEN or GOTO and a resolved line reference alone, as the
    // same bytes were found before: the jump without reading them again. Only the
    // TextPointer, which the jump sets, would differ.
    if (const ScanMemory::Match* jump =
            scan_memory.Find(after_condition, line, token::kThen, generation)) [[likely]] {
      interpreter.execution().JumpToLine(jump->line);
      return;
    }
    TakeThenAnew(interpreter);
    return;
  }
  ib::IfKeyword(interpreter);
  // The end of the scan for the ELSE, as the same scan found it before.
  const uint16_t position = text.position();
  const ScanMemory::Match* known = scan_memory.Find(position, line, token::kElse, generation);
  ib::TakeElse(interpreter, known != nullptr
                                ? known->position
                                : ScanForElse(interpreter, position, line, generation));
}

void AcceleratedGosub(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled()) [[unlikely]] {
    GosubStatement(interpreter);
    return;
  }
  TextScanner& text = interpreter.text();
  ScanMemory& scan_memory = acceleration.scan_memory();
  // A resolved reference alone in its statement, as the same bytes were found before: its line
  // and the statement's end without reading them again.
  const uint16_t at = text.position();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const uint32_t generation = interpreter.memory().generation();
  if (const ScanMemory::Match* known = scan_memory.Find(at, line, token::kGosub, generation))
      [[likely]] {
    text.set_position(known->position);
    GosubTo(interpreter, known->line);
    return;
  }
  const bool resolved = text.Peek() == token::kLinePointer;
  const uint16_t target = GosubTarget(interpreter);
  if (resolved) {
    scan_memory.Remember(at, line, token::kGosub, generation,
                         ScanMemory::Match{text.position(), target}, interpreter.work_area());
  }
  GosubTo(interpreter, target);
}

}  // namespace basic
