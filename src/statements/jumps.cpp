// GOTO, GOSUB, RETURN, ON ... GOTO/GOSUB (with ON ERROR GOTO handed to the engine), CALL, and
// the line lists they share with the event traps.
#include "statements/jumps.h"

#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "program/program_store.h"
#include "statements/control_stack.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

constexpr uint16_t kLineReferenceBytes = 3;
constexpr uint16_t kCallArgumentStackCheck = 8;

bool IsLineReference(uint8_t byte) {
  return byte == token::kLineNumber || byte == token::kLinePointer;
}

// The line a reference at the TextPointer leads to. A reference that already holds its line's
// address is read in place (every run of a jump after its first); a line number goes to the
// program store, which finds the line and writes its address into the reference.
uint16_t JumpTarget(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Peek() != token::kLinePointer) return interpreter.program().ResolveLineRef();
  const uint16_t at = text.position();
  text.set_position(static_cast<uint16_t>(at + kLineReferenceBytes));
  return text.WordAt(static_cast<uint16_t>(at + 1));
}

// The trap statements ON KEY, ON COM and ON STRIG ... GOSUB: their handler lists belong to the
// event traps, which this build does not have yet.
void OnEventGosub(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Next() != token::kGosub || !IsLineReference(text.Peek())) Raise(ErrorCode::kSyntaxError);
  SelectFromLineList(interpreter, 0);
  Raise(ErrorCode::kIllegalFunctionCall);
}

// ON ERROR GOTO n: only a line-number reference is accepted; 0 switches trapping off.
void OnErrorGoto(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Next() != token::kGoto || text.Peek() != token::kLineNumber) {
    Raise(ErrorCode::kSyntaxError);
  }
  const uint16_t reference = text.position();
  const uint16_t number = text.WordAt(static_cast<uint16_t>(reference + 1));
  text.set_position(static_cast<uint16_t>(reference + kLineReferenceBytes));
  text.RequireEndOfStatement();
  uint16_t target = 0;
  if (number != 0) {
    const LineSearch search = interpreter.program().FindLine(number);
    if (!search.found) Raise(ErrorCode::kUndefinedLineNumber);
    target = search.address;
  }
  interpreter.execution().SetOnErrorTarget(target);
}

}  // namespace

uint16_t SelectFromLineList(Interpreter& interpreter, uint8_t n) {
  TextScanner& text = interpreter.text();
  uint16_t selected = 0;
  for (int index = 1;; ++index) {
    if (!IsLineReference(text.Peek())) Raise(ErrorCode::kSyntaxError);
    if (index == n) selected = text.position();
    text.set_position(static_cast<uint16_t>(text.position() + kLineReferenceBytes));
    if (text.Accept(',')) continue;
    text.RequireEndOfStatement();
    break;
  }
  if (selected == 0) return 0;
  const uint16_t end = text.position();
  text.set_position(selected);
  const uint16_t line = interpreter.program().ResolveLineRef();
  text.set_position(end);
  return line;
}

void GotoStatement(Interpreter& interpreter) {
  const uint16_t target = JumpTarget(interpreter);
  interpreter.text().RequireEndOfStatement();
  interpreter.execution().JumpToLine(target);
}

uint16_t GosubTarget(Interpreter& interpreter) {
  const uint16_t target = JumpTarget(interpreter);
  interpreter.text().RequireEndOfStatement();
  return target;
}

void GosubStatement(Interpreter& interpreter) { GosubTo(interpreter, GosubTarget(interpreter)); }

void ReturnStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  uint16_t target = 0;
  if (!text.AtEndOfStatement()) target = JumpTarget(interpreter);
  const uint16_t frame = interpreter.work_area().Word(work_area::kGosubTop);
  if (frame == 0) Raise(ErrorCode::kReturnWithoutGosub);

  // Every loop frame of the subroutine lies above its GOSUB frame and goes with it.
  const uint16_t statement = ControlStack::PopGosub(interpreter, frame);
  if (target != 0) {
    interpreter.execution().StartAtLine(target);
  } else {
    interpreter.work_area().SetCurrentStatement(statement);
    interpreter.execution().ContinueAtStatement(statement);
  }
}

void OnStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint8_t byte = text.Peek();
  if (byte == token::kError) {
    text.NextRaw();
    OnErrorGoto(interpreter);
    return;
  }
  if (byte == token::kKey) {
    text.NextRaw();
    OnEventGosub(interpreter);
    return;
  }
  if (byte == token::kFunctionPrefix) {
    const uint16_t at = text.position();
    const uint8_t function = text.ByteAt(static_cast<uint16_t>(at + 1));
    const bool com = function == token::fn::kCom;
    if (function == token::fn::kStrig || com) {
      text.set_position(static_cast<uint16_t>(at + 2));
      if (!com || text.Peek() != '(') {
        OnEventGosub(interpreter);
        return;
      }
      text.set_position(at);  // COM( begins the expression
    }
  }

  const uint8_t value = interpreter.evaluator().EvaluateByte();
  const uint8_t kind = text.Next();
  if (kind != token::kGoto && kind != token::kGosub) Raise(ErrorCode::kSyntaxError);
  const uint16_t target = SelectFromLineList(interpreter, value);
  if (target == 0) return;
  if (kind == token::kGoto) {
    interpreter.execution().StartAtLine(target);
  } else {
    GosubTo(interpreter, target);
  }
}

// CALL address [, variable ...]: parsed and checked in full. Machine code cannot run on this
// machine, so the call itself reports Illegal function call.
void CallStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  MachineStack& stack = interpreter.stack();
  const uint16_t offset = interpreter.evaluator().EvaluateWord();
  while (text.Accept(',')) {
    stack.Check(kCallArgumentStackCheck);
    text.SkipBlanks();
    const VariableRef argument = interpreter.variables().FindOrCreate();
    stack.Push16(argument.segment);
    stack.Push16(argument.offset);
  }
  text.RequireEndOfStatement();
  work_area.SetWord(work_area::kCallRoutine, offset);
  work_area.SetWord(static_cast<uint16_t>(work_area::kCallRoutine + 2), work_area.DefSegSegment());
  Raise(ErrorCode::kIllegalFunctionCall);
}

}  // namespace basic
