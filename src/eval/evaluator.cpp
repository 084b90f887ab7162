// The evaluator's entries and precedence levels over tokenized text: logical operators, NOT,
// relations (numbers and strings), sums, MOD, integer division, products, powers and signs,
// and the operands: constants, parentheses, variables and functions.
#include "eval/evaluator.h"

#include <algorithm>
#include <array>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/grammar.h"
#include "eval/string_space.h"
#include "eval/user_functions.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/integer_arithmetic.h"
#include "numeric/number_arithmetic.h"
#include "platform/memory_map.h"

namespace basic {

using grammar::FamilyTop;
using grammar::IsPrefixSign;
using grammar::kAdditiveLevel;
using grammar::kBinaryLevels;
using grammar::kEvaluationCheck;
using grammar::kEvaluationFrame;
using grammar::kIntegerDivisionLevel;
using grammar::kModuloLevel;
using grammar::kMultiplicativeLevel;
using grammar::kParenthesisBytes;
using grammar::kRelationalLevel;
using grammar::kTightestLogicalLevel;
using grammar::LogicalResult;
using grammar::RelationBit;
using grammar::RelationHolds;
using grammar::UnsignedConstant;

namespace {

constexpr uint16_t kConcatenationCheck = 52;
constexpr uint16_t kConcatenationFrame = 6;
constexpr uint8_t kLongestString = 255;

// Puts the level-7 count back when an evaluation ends, normally or not.
class CountRestore {
 public:
  explicit CountRestore(uint16_t& count) : count_(count), saved_(count) { count_ = 0; }
  ~CountRestore() { count_ = saved_; }
  CountRestore(const CountRestore&) = delete;
  CountRestore& operator=(const CountRestore&) = delete;

 private:
  uint16_t& count_;
  uint16_t saved_;
};

}  // namespace

Evaluator::Evaluator(Interpreter& interpreter) : interpreter_(interpreter) {}

[[gnu::always_inline]] inline TypeCode Evaluator::Evaluate() {
  if (accelerator_ != nullptr) return accelerator_->Evaluate();
  return EvaluateInText();
}

// expression := logical(1)
TypeCode Evaluator::EvaluateInText() {
  StackCharge frame(interpreter_.stack(), kEvaluationCheck + kEvaluationFrame, kEvaluationFrame);
  // The temporary top is read and put back through the header view in place: every
  // expression passes here.
  auto header = [&] {
    return VariableSegmentHeader(interpreter_.memory(), interpreter_.work_area().VariableSegment());
  };
  const uint16_t temporary_top = header().TemporaryTop();
  CountRestore count(relational_count_);
  Climb(1);
  // A string result stays where it is, in released space: the caller uses it at once.
  header().SetTemporaryTop(temporary_top);
  interpreter_.text().SkipBlanks();
  return accumulator_.type();
}

TypeCode Evaluator::EvaluateAny() { return Evaluate(); }

const StringResult& Evaluator::EvaluateString() {
  if (Evaluate() != TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  return string_result_;
}

Number Evaluator::EvaluateNumber() {
  if (Evaluate() == TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  return accumulator_.value();
}

bool Evaluator::ConditionOf(TypeCode type) {
  if (type == TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  return !accumulator_.value().IsZero();
}

int16_t Evaluator::EvaluateInteger() {
  const int16_t value = ToInteger(EvaluateNumber());
  accumulator_.SetInteger(value);
  return value;
}

Single Evaluator::EvaluateSingle() {
  const Single value = ToSingle(EvaluateNumber());
  accumulator_.Set(Number::Of(value));
  return value;
}

Double Evaluator::EvaluateDouble() {
  const Double value = ToDouble(EvaluateNumber());
  accumulator_.Set(Number::Of(value));
  return value;
}

uint16_t Evaluator::EvaluateWord() {
  const uint16_t value = ToUnsignedWord(EvaluateNumber());
  accumulator_.SetInteger(static_cast<int16_t>(value));
  return value;
}

uint8_t Evaluator::EvaluateByte() {
  const int16_t value = EvaluateInteger();
  if (value < 0 || value > 255) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint8_t>(value);
}

uint8_t Evaluator::EvaluateCommaByte() {
  interpreter_.text().Expect(',');
  return EvaluateByte();
}

void Evaluator::Recover() {
  relational_count_ = 0;
  interpreter_.strings().ReleaseTemporaries();
}

template <typename Parse>
Number Evaluator::RightOperand(Parse parse) {
  MachineStack& stack = interpreter_.stack();
  const uint16_t pointer = stack.pointer();
  const Number left = accumulator_.value();
  accumulator_.Push(stack);
  parse();
  if (accumulator_.IsString()) Raise(ErrorCode::kTypeMismatch);
  // Popping the left operand: nothing the right operand does writes above its own frames, so
  // the pushed bytes still hold the value kept here.
  stack.set_pointer(pointer);
  return left;
}

// expression := logical_operand { operator(m) operand(m + 1) }, climbed in one loop over the
// levels  1 EQV  2 IMP  3 XOR  4 OR  5 AND  7 relations  8 "+" "-"  9 MOD  10 "\"  11 "*" "/";
// operand(m) is a logical operand up to level 7 and a power beyond. A "-" stays in the text
// and negates the operand; MOD, "\" and the logical operators take integer operands. Each
// operator pushes its left operand, reads its right operand one level tighter and combines
// them, so the order of evaluation, the pushes and the conversions are those of one function
// per level.
void Evaluator::Climb(int min_level) {
  TextScanner& text = interpreter_.text();
  int ceiling = kMultiplicativeLevel;
  if (min_level <= kRelationalLevel) {
    ceiling = ParseLogicalOperand();
    if (ceiling == 0) return;
  } else {
    ParsePower();
  }
  for (;;) {
    const uint8_t op = text.Peek();
    const int level = kBinaryLevels[op];
    if (level < min_level || level > ceiling) return;
    ceiling = std::min(ceiling, FamilyTop(level));
    if (level == kRelationalLevel) {
      const uint8_t relation = ReadRelation();
      const Number left = RightOperand([&] { Climb(kAdditiveLevel); });
      const int comparison = NumberCompare(left, accumulator_.value());
      accumulator_.SetInteger(RelationHolds(relation, comparison) ? -1 : 0);
      continue;
    }
    if (level < kRelationalLevel) {
      text.NextRaw();
      accumulator_.SetInteger(ToInteger(accumulator_.value()));
      const int16_t left = RightOperand([&] { Climb(level + 1); }).AsInteger();
      const int16_t right = ToInteger(accumulator_.value());
      accumulator_.SetInteger(LogicalResult(op, left, right));
      continue;
    }
    if (op != '-') text.NextRaw();
    const bool integer_operands = level == kModuloLevel || level == kIntegerDivisionLevel;
    if (integer_operands) accumulator_.SetInteger(ToInteger(accumulator_.value()));
    const Number left = RightOperand([&] { Climb(level + 1); });
    if (integer_operands) {
      const int16_t integer_left = left.AsInteger();
      const int16_t right = ToInteger(accumulator_.value());
      accumulator_.SetInteger(op == token::kMod ? IntegerRemainder(integer_left, right)
                                                : IntegerQuotient(integer_left, right));
      continue;
    }
    switch (op) {
      case '*':
        accumulator_.Set(NumberMultiply(left, accumulator_.value()));
        break;
      case '/':
        accumulator_.Set(NumberDivide(left, accumulator_.value()));
        break;
      default:
        accumulator_.Set(NumberAdd(left, accumulator_.value()));
        break;
    }
  }
}

// logical_operand := { "-" | "+" } NOT relational_operand | relational_start, where NOT's
// operand takes relations and arithmetic but no logical operator.
[[gnu::always_inline]] inline int Evaluator::ParseLogicalOperand() {
  TextScanner& text = interpreter_.text();
  const uint16_t start = text.position();
  const uint8_t byte = text.PeekRaw();
  const bool numeric_name =
      Variables::IsLetter(byte) && interpreter_.variables().NameTypeAt(start) != TypeCode::kString;
  if (byte == token::kIntegerConstant || numeric_name) {
    // A number starts here: neither NOT nor a string can follow.
    ++relational_count_;
    ParsePower();
    return kMultiplicativeLevel;
  }
  int minus_signs = 0;
  while (IsPrefixSign(text.PeekRaw())) {
    if (text.NextRaw() == '-') ++minus_signs;
  }
  if (text.PeekRaw() == token::kNot) {
    text.NextRaw();
    ++relational_count_;  // NOT of a bare string is a type error
    Climb(kRelationalLevel);
    if (accumulator_.IsString()) Raise(ErrorCode::kTypeMismatch);
    Number result = Number::Of(static_cast<int16_t>(~ToInteger(accumulator_.value())));
    if (minus_signs % 2 != 0) result = NumberNegate(result);
    accumulator_.Set(result);
    return kTightestLogicalLevel;
  }
  text.set_position(start);  // the signs belong to the operand's own level
  const bool first = relational_count_++ == 0;
  if (!StringOperandAhead()) {
    ParsePower();
    return kMultiplicativeLevel;
  }
  StringSpace& strings = interpreter_.strings();
  const uint16_t temporary_top = strings.TemporaryTop();
  EvaluateConcatenation();
  const uint8_t relation = ReadRelation();
  if (relation == 0) {
    if (!first) Raise(ErrorCode::kTypeMismatch);
    accumulator_.SetString();
    return 0;
  }
  CompareStrings(relation);
  strings.SetTemporaryTop(temporary_top);
  return kRelationalLevel;
}

uint8_t Evaluator::ReadRelation() {
  TextScanner& text = interpreter_.text();
  const uint8_t first = RelationBit(text.Peek());
  if (first == 0) return 0;
  text.NextRaw();
  const uint8_t second = RelationBit(text.PeekRaw());
  if (second != 0 && second != first) {
    text.NextRaw();
    return static_cast<uint8_t>(first | second);
  }
  return first;
}

void Evaluator::CompareStrings(uint8_t relation) {
  const StringResult left = string_result_;
  EvaluateConcatenation();  // lands after the left string, which stays in place
  const StringResult right = string_result_;
  // Byte by byte over the common length, then the shorter string is the smaller; compared in
  // copies.
  const Memory& memory = interpreter_.memory();
  const uint16_t common = left.length < right.length ? left.length : right.length;
  std::array<uint8_t, kLongestString> left_bytes;
  std::array<uint8_t, kLongestString> right_bytes;
  memory.CopyOut(left.segment, left.offset, left_bytes.data(), common);
  memory.CopyOut(right.segment, right.offset, right_bytes.data(), common);
  const auto [a, b] =
      std::mismatch(left_bytes.data(), left_bytes.data() + common, right_bytes.data());
  int comparison = a == left_bytes.data() + common ? 0 : (*a < *b ? -1 : 1);
  if (comparison == 0)
    comparison = left.length < right.length ? -1 : (left.length > right.length ? 1 : 0);
  accumulator_.SetInteger(RelationHolds(relation, comparison) ? -1 : 0);
}

// power := { sign } operand { "^" signed_operand }, the signs applied after the powers.
// Every operand passes here (and through ParseLogicalOperand below the arithmetic levels): they
// are folded into their callers to save a call and its register saves per operand.
[[gnu::always_inline]] inline void Evaluator::ParsePower() {
  TextScanner& text = interpreter_.text();
  int minus_signs = 0;
  while (IsPrefixSign(text.PeekRaw())) {
    if (text.NextRaw() == '-') ++minus_signs;
  }
  if (accelerator_ == nullptr || !accelerator_->ReadOperand()) ParseOperand();
  while (text.Peek() == '^') {
    text.NextRaw();
    const Number left = RightOperand([&] { ParseSignedOperand(); });
    accumulator_.Set(NumberPower(left, accumulator_.value()));
  }
  if (minus_signs % 2 != 0) accumulator_.Set(NumberNegate(accumulator_.value()));
}

// signed_operand := { sign } operand
void Evaluator::ParseSignedOperand() {
  TextScanner& text = interpreter_.text();
  int minus_signs = 0;
  while (IsPrefixSign(text.PeekRaw())) {
    if (text.NextRaw() == '-') ++minus_signs;
  }
  ParseOperand();
  if (minus_signs % 2 != 0) accumulator_.Set(NumberNegate(accumulator_.value()));
}

// operand := constant | "(" expression ")" | function | variable
void Evaluator::ParseOperand() {
  TextScanner& text = interpreter_.text();
  const uint8_t byte = text.Peek();
  const uint16_t value = static_cast<uint16_t>(text.position() + 1);
  switch (byte) {
    case token::kHexConstant:
    case token::kOctalConstant:
      accumulator_.SetInteger(static_cast<int16_t>(text.WordAt(value)));
      text.set_position(static_cast<uint16_t>(value + 2));
      return;
    case token::kIntegerConstant:
    case token::kLineNumber:
      accumulator_.Set(UnsignedConstant(text.WordAt(value)));
      text.set_position(static_cast<uint16_t>(value + 2));
      return;
    case token::kLinePointer:
      accumulator_.Set(UnsignedConstant(text.WordAt(text.WordAt(value))));
      text.set_position(static_cast<uint16_t>(value + 2));
      return;
    case token::kSingleConstant: {
      uint8_t bytes[4];
      interpreter_.memory().CopyOut(interpreter_.work_area().segment(), value, bytes, 4);
      accumulator_.Set(Number::Of(Single::FromBytes(bytes)));
      text.set_position(static_cast<uint16_t>(value + 4));
      return;
    }
    case token::kDoubleConstant: {
      uint8_t bytes[8];
      interpreter_.memory().CopyOut(interpreter_.work_area().segment(), value, bytes, 8);
      accumulator_.Set(Number::Of(Double::FromBytes(bytes)));
      text.set_position(static_cast<uint16_t>(value + 8));
      return;
    }
    case '(': {
      text.NextRaw();
      StackCharge level(interpreter_.stack(), 0, kParenthesisBytes);
      EvaluateNumber();
      text.Expect(')');
      return;
    }
    case token::kFunctionPrefix: {
      const uint8_t function = text.ByteAt(value);
      text.set_position(static_cast<uint16_t>(value + 1));
      if (function >= token::fn::kFirstNumeric && function <= token::fn::kLastNumeric) {
        ParseNumericFunction(function);
        return;
      }
      if (function >= token::fn::kFirstString && function <= token::fn::kLastString) {
        Raise(ErrorCode::kTypeMismatch);
      }
      Raise(ErrorCode::kSyntaxError);
    }
    case '"':
      Raise(ErrorCode::kTypeMismatch);
    default:
      break;
  }
  if (byte < 0x20) Raise(ErrorCode::kSyntaxError);
  Variables& variables = interpreter_.variables();
  const VariableRef ref = variables.FindForReading();
  if (ref.value_type() == TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  accumulator_.Set(variables.ReadNumber(ref));
}

void Evaluator::ParseNumericFunction(uint8_t token) {
  TextScanner& text = interpreter_.text();
  const NumericFunction& function = interpreter_.dispatch().NumericFunctionFor(token);
  if (function.form == FunctionForm::kFramed) text.Expect('(');
  function.handler(*this);
  if (function.form == FunctionForm::kFramed) text.Expect(')');
}

bool Evaluator::StringOperandAhead() const {
  const TextScanner& text = interpreter_.text();
  uint16_t position = text.position();
  while (IsPrefixSign(text.ByteAt(position))) ++position;
  const uint8_t byte = text.ByteAt(position);
  if (byte == '"') return true;
  if (byte == token::kFunctionPrefix) {
    const uint8_t function = text.ByteAt(static_cast<uint16_t>(position + 1));
    const uint16_t after = static_cast<uint16_t>(position + 2);
    if (function >= token::fn::kFirstString && function <= token::fn::kLastString) return true;
    if (function == token::fn::kFn) {
      return interpreter_.variables().NameTypeAt(after) == TypeCode::kString;
    }
    if (function == token::fn::kUsr) {
      return UsrTypeAt(interpreter_, after) == static_cast<uint8_t>(TypeCode::kString);
    }
    return false;
  }
  return Variables::IsLetter(byte) &&
         interpreter_.variables().NameTypeAt(position) == TypeCode::kString;
}

uint8_t Evaluator::EvaluateConcatenation() {
  if (accelerator_ != nullptr) return accelerator_->EvaluateConcatenation();
  return ConcatenateInText();
}

// concatenation := { "+" } string_operand { "+" string_operand }
uint8_t Evaluator::ConcatenateInText() {
  StackCharge frame(interpreter_.stack(), kConcatenationCheck, kConcatenationFrame);
  TextScanner& text = interpreter_.text();
  while (text.Peek() == '+') text.NextRaw();
  const uint16_t start = interpreter_.strings().TemporaryTop();
  uint16_t total = 0;
  for (;;) {
    total = static_cast<uint16_t>(total + ParseStringOperand());
    if (total > kLongestString) Raise(ErrorCode::kStringTooLong);
    if (text.Peek() != '+') break;
    text.NextRaw();
  }
  string_result_ = StringResult{total, start, interpreter_.work_area().VariableSegment()};
  return static_cast<uint8_t>(total);
}

// string_operand := literal | string_variable | string_function | FN name$ | USR$
uint8_t Evaluator::ParseStringOperand() {
  TextScanner& text = interpreter_.text();
  StringSpace& strings = interpreter_.strings();
  Memory& memory = interpreter_.memory();
  // The segments are read where a branch copies bytes (not for a function).
  auto variable_segment = [&] { return interpreter_.work_area().VariableSegment(); };
  auto text_segment = [&] { return interpreter_.work_area().segment(); };
  const uint8_t byte = text.Peek();
  uint8_t length = 0;
  if (byte == '"') {
    // The literal ends at its closing quote or at the end of the line; a double-byte
    // character is a unit whose two bytes are never taken for a quote.
    const uint16_t start = static_cast<uint16_t>(text.position() + 1);
    uint16_t end = start;
    for (uint8_t b; (b = text.ByteAt(end)) != '"' && b != token::kEndOfLine;) {
      end = static_cast<uint16_t>(end + (b == token::kDoubleByteChar ? 3 : 1));
      if (end - start > kLongestString) Raise(ErrorCode::kStringTooLong);
    }
    length = static_cast<uint8_t>(end - start);
    const uint16_t top = strings.ReserveTemporary(length);
    CopyStringBytes(memory, Memory::Linear(text_segment(), start), variable_segment(), top, length);
    text.set_position(static_cast<uint16_t>(text.ByteAt(end) == '"' ? end + 1 : end));
    strings.SetTemporaryTop(static_cast<uint16_t>(top + length));
    return length;
  }
  if (byte == token::kFunctionPrefix) {
    const uint8_t function = text.ByteAt(static_cast<uint16_t>(text.position() + 1));
    const uint16_t top = strings.TemporaryTop();
    if (function >= token::fn::kFirstString && function <= token::fn::kLastString) {
      text.set_position(static_cast<uint16_t>(text.position() + 2));
      const StringFunction& handler = interpreter_.dispatch().StringFunctionFor(function);
      if (handler.form == FunctionForm::kFramed) text.Expect('(');
      length = handler.handler(*this);
      if (handler.form == FunctionForm::kFramed) text.Expect(')');
    } else if (function == token::fn::kFn) {
      text.set_position(static_cast<uint16_t>(text.position() + 2));
      length = CallStringUserFunction(*this);
    } else if (function == token::fn::kUsr) {
      text.set_position(static_cast<uint16_t>(text.position() + 2));
      length = CallStringUsr(*this);
    } else {
      Raise(ErrorCode::kTypeMismatch);
    }
    strings.SetTemporaryTop(static_cast<uint16_t>(top + length));
    return length;
  }
  if (Variables::IsLetter(byte)) {
    Variables& variables = interpreter_.variables();
    if (variables.NameTypeAt(text.position()) != TypeCode::kString) {
      Raise(ErrorCode::kTypeMismatch);
    }
    const VariableRef ref = variables.FindForReading();
    const StringDescriptor descriptor = strings.Descriptor(ref.segment, ref.offset);
    length = descriptor.length();
    const uint16_t top = strings.ReserveTemporary(length);
    // Reserving may compact the string space, so the descriptor is read after it.
    const StringDescriptor::Fields fields = descriptor.Read();
    const uint16_t segment = variable_segment();
    const uint16_t source_segment = fields.location == 0 ? segment : text_segment();
    CopyStringBytes(memory, Memory::Linear(source_segment, fields.text), segment, top, length);
    strings.SetTemporaryTop(static_cast<uint16_t>(top + length));
    return length;
  }
  switch (byte) {
    case token::kHexConstant:
    case token::kIntegerConstant:
    case token::kOctalConstant:
    case token::kSingleConstant:
    case token::kDoubleConstant:
    case token::kLineNumber:
    case token::kLinePointer:
    case '(':
    case '-':
      Raise(ErrorCode::kTypeMismatch);
    default:
      Raise(ErrorCode::kSyntaxError);
  }
}

}  // namespace basic
