// LET (also without the keyword), SWAP and the MID$ assignment, with the lookup and the store
// that every assigning statement shares.
#include "statements/assignment.h"

#include <algorithm>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "numeric/conversion.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

constexpr uint8_t kMidDefaultLength = 255;

uint8_t ValueBytes(TypeCode type) {
  return type == TypeCode::kString ? StringDescriptor::kBytes : static_cast<uint8_t>(type);
}

}  // namespace

VariableRef LookupForAssignment(Interpreter& interpreter) {
  interpreter.text().SkipBlanks();
  return interpreter.variables().FindForAssignment();
}

void StoreEvaluated(Interpreter& interpreter, const VariableRef& target, TypeCode value_type) {
  const TypeCode target_type = target.value_type();
  if ((target_type == TypeCode::kString) != (value_type == TypeCode::kString)) {
    Raise(ErrorCode::kTypeMismatch);
  }
  Evaluator& evaluator = interpreter.evaluator();
  if (target_type == TypeCode::kString) {
    StringSpace& strings = interpreter.strings();
    strings.AssignString(strings.Descriptor(target.segment, target.offset),
                         evaluator.string_result());
    return;
  }
  interpreter.variables().WriteNumber(target,
                                      ConvertNumber(evaluator.accumulator().value(), target_type));
}

LetParts LetFromText(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  LetParts let;
  // The variable exists (0 or empty) before the expression is evaluated.
  let.target = LookupForAssignment(interpreter);
  let.after_target = text.position();
  text.Expect('=');
  let.expression = text.position();
  StoreEvaluated(interpreter, let.target, interpreter.evaluator().EvaluateAny());
  return let;
}

void AssignmentInText(Interpreter& interpreter) { LetFromText(interpreter); }

void LetStatement(Interpreter& interpreter) { LetFromText(interpreter); }

void SwapStatement(Interpreter& interpreter) {
  const VariableRef first = LookupForAssignment(interpreter);
  interpreter.text().Expect(',');
  const VariableRef second = LookupForAssignment(interpreter);
  if (first.value_type() != second.value_type()) Raise(ErrorCode::kTypeMismatch);
  // Strings swap their descriptors; the characters stay where they are.
  Memory& memory = interpreter.memory();
  for (uint8_t i = 0; i < ValueBytes(first.value_type()); ++i) {
    const uint16_t a = static_cast<uint16_t>(first.offset + i);
    const uint16_t b = static_cast<uint16_t>(second.offset + i);
    const uint8_t byte = memory.Read8(first.segment, a);
    memory.Store8(first.segment, a, memory.Read8(second.segment, b));
    memory.Store8(second.segment, b, byte);
  }
}

// MID$(variable, start [, length]) = string: overwrites characters in place; the length of
// the variable's string never changes.
void MidAssignStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  text.Expect('(');
  const VariableRef target = LookupForAssignment(interpreter);
  if (target.value_type() != TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  const uint8_t start = evaluator.EvaluateCommaByte();
  if (start == 0) Raise(ErrorCode::kIllegalFunctionCall);
  uint8_t length = kMidDefaultLength;
  if (text.Accept(',')) length = evaluator.EvaluateByte();
  text.Expect(')');
  text.Expect('=');
  const StringResult value = evaluator.EvaluateString();
  if (value.length == 0) return;
  // Read the descriptor only now: the evaluation may have compacted the string space.
  const StringDescriptor descriptor =
      interpreter.strings().Descriptor(target.segment, target.offset);
  const uint8_t current = descriptor.length();
  if (start > current) Raise(ErrorCode::kIllegalFunctionCall);
  const int count = std::min({int{length}, int{value.length}, current - start + 1});
  // The characters lie in the string space, also for an element of a string array.
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  const uint16_t destination = static_cast<uint16_t>(descriptor.text() + start - 1);
  for (int i = 0; i < count; ++i) {
    memory.Store8(segment, static_cast<uint16_t>(destination + i),
                  memory.Read8(value.segment, static_cast<uint16_t>(value.offset + i)));
  }
}

}  // namespace basic
