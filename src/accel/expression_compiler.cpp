// The compiler of numeric expressions: reads the tokenized text the way the evaluator's
// precedence climb does, level for level, and writes down the operations in the order the
// evaluator performs them. Anything with a side effect or a string gives up.
#include <algorithm>

#include "accel/compiled_expression.h"
#include "accel/compiled_string_functions.h"
#include "accel/expression_shapes.h"
#include "accel/text_cursor.h"
#include "core/interpreter.h"
#include "core/machine_stack.h"
#include "core/tokens.h"
#include "eval/function_table.h"
#include "eval/grammar.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"

namespace basic {

namespace {

namespace g = grammar;
namespace vs = variable_segment;

// The functions of one number that read and write nothing but their argument and result.
bool IsPureFunction(uint8_t function) {
  return NumericResultOf(function) != NumericResult::kNotPure;
}

// The most bytes one pushed operand takes: a double and its type byte.
constexpr uint16_t kPushedOperandBytes = 9;

// What is known, when compiling, of the type of a value on the stack.
enum class Kind : uint8_t { kInteger, kSingle, kDouble, kIntegerOrSingle, kAny };

Kind KindOf(TypeCode type) {
  switch (type) {
    case TypeCode::kInteger:
      return Kind::kInteger;
    case TypeCode::kSingle:
      return Kind::kSingle;
    default:
      return Kind::kDouble;
  }
}

// A sum or product: the wider type, where an integer pair may overflow into a single.
Kind Promoted(Kind left, Kind right) {
  if (left == Kind::kAny || right == Kind::kAny) return Kind::kAny;
  if (left == Kind::kDouble || right == Kind::kDouble) return Kind::kDouble;
  if (left == Kind::kSingle || right == Kind::kSingle) return Kind::kSingle;
  return Kind::kIntegerOrSingle;
}

Kind FunctionResult(uint8_t function, Kind argument) {
  switch (NumericResultOf(function)) {
    case NumericResult::kInteger:
      return Kind::kInteger;
    case NumericResult::kSingle:
      return Kind::kSingle;
    case NumericResult::kDouble:
      return Kind::kDouble;
    case NumericResult::kWhole:
      return argument == Kind::kInteger ? Kind::kIntegerOrSingle : argument;
    default:  // a float function works in single for an integer argument
      if (argument == Kind::kDouble || argument == Kind::kAny) return argument;
      return Kind::kSingle;
  }
}

class Compiler : private TextCursor {
 public:
  Compiler(Interpreter& interpreter, CompiledExpression& out)
      : TextCursor(interpreter.text()), variables_(interpreter.variables()), out_(out) {}

  bool Compile(uint16_t position) {
    out_ = CompiledExpression{};
    position_ = position;
    if (!Evaluation() || depth_ != 1 || (out_.string_steps && out_.any_element)) return false;
    out_.end = position_;
    out_.stack_need = static_cast<uint16_t>(need_);
    DecideShape(out_);
    return true;
  }
  bool CompileVariable(uint16_t position) {
    out_ = CompiledExpression{};
    position_ = position;
    if (!Variable() || depth_ != 1 || out_.string_steps) return false;
    out_.end = position_;
    out_.stack_need = static_cast<uint16_t>(need_);
    DecideShape(out_);
    return true;
  }

 private:
  // The stack check of `bytes` made at the current depth below the evaluation's entry.
  void Need(uint32_t bytes) { need_ = std::max(need_, below_ + bytes); }

  bool Emit(ExpressionOp op, uint8_t count = 0, uint16_t offset = 0) {
    if (out_.step_count == CompiledExpression::kMaxSteps) return false;
    Kind kind = Kind::kInteger;
    bool binary = true;
    switch (op) {
      case ExpressionOp::kElement:
        depth_ = depth_ - count + 1;
        kind = Top();
        binary = false;
        break;
      case ExpressionOp::kNegate: {
        kind = Top() == Kind::kInteger ? Kind::kIntegerOrSingle : Top();
        // A push of a constant or a variable takes the minus as its own.
        ExpressionStep& last = out_.steps[out_.step_count - 1];
        if (last.op == ExpressionOp::kPush && !last.negated) {
          last.negated = true;
          // Only -32768 leaves the integers when negated.
          if (last.operand == ExpressionOperand::kConstant &&
              last.value.type == TypeCode::kInteger && last.value.AsInteger() != INT16_MIN) {
            kind = Kind::kInteger;
          }
          kinds_[depth_ - 1] = kind;
          return true;
        }
        binary = false;
        break;
      }
      case ExpressionOp::kFunction:
        kind = FunctionResult(count, Top());
        binary = false;
        break;
      case ExpressionOp::kToInteger:
      case ExpressionOp::kNot:
        binary = false;
        break;
      case ExpressionOp::kAdd:
      case ExpressionOp::kMultiply:
        if (PromoteToSingles()) {
          op =
              op == ExpressionOp::kAdd ? ExpressionOp::kAddSingles : ExpressionOp::kMultiplySingles;
        }
        kind = Promoted(kinds_[depth_ - 2], Top());
        break;
      case ExpressionOp::kCompare:
        if (PromoteToSingles()) op = ExpressionOp::kCompareSingles;
        break;
      case ExpressionOp::kDivide:
        if (PromoteToSingles()) op = ExpressionOp::kDivideSingles;
        kind = kinds_[depth_ - 2] == Kind::kDouble || Top() == Kind::kDouble ? Kind::kDouble
               : kinds_[depth_ - 2] == Kind::kAny || Top() == Kind::kAny     ? Kind::kAny
                                                                             : Kind::kSingle;
        break;
      case ExpressionOp::kPower:
        kind = Kind::kAny;
        break;
      default:  // the integer results
        break;
    }
    ExpressionStep step{op, ExpressionOperand::kStack, false, count, offset, Number{}};
    if (binary) {
      --depth_;
      // A right operand that is one push becomes the operation's own operand.
      ExpressionStep& last = out_.steps[out_.step_count - 1];
      if (last.op == ExpressionOp::kPush) {
        step.operand = last.operand;
        step.negated = last.negated;
        step.offset = last.offset;
        step.value = last.value;
        --out_.step_count;
      }
    }
    kinds_[depth_ - 1] = kind;
    out_.steps[out_.step_count++] = step;
    return true;
  }
  // Pushes a constant or a variable's value.
  bool EmitPush(ExpressionOperand operand, uint16_t offset, Number value) {
    if (out_.step_count == CompiledExpression::kMaxSteps) return false;
    if (depth_ == CompiledExpression::kMaxDepth) return false;
    kinds_[depth_++] = KindOf(value.type);
    out_.max_depth = std::max<uint8_t>(out_.max_depth, static_cast<uint8_t>(depth_));
    if (operand == ExpressionOperand::kVariable && value.type == TypeCode::kSingle) {
      operand = ExpressionOperand::kSingleVariable;
    }
    out_.steps[out_.step_count++] =
        ExpressionStep{ExpressionOp::kPush, operand, false, 0, offset, value};
    return true;
  }
  bool EmitConstant(Number value) { return EmitPush(ExpressionOperand::kConstant, 0, value); }
  Kind Top() const { return kinds_[depth_ - 1]; }

  // Whether the two top values are singles once an integer constant among them is promoted
  // (the promotion the operation itself would make); promotes it.
  bool PromoteToSingles() {
    Kind& left = kinds_[depth_ - 2];
    Kind& right = kinds_[depth_ - 1];
    if (left == Kind::kSingle && right == Kind::kInteger && PromoteConstant(1))
      right = Kind::kSingle;
    if (right == Kind::kSingle && left == Kind::kInteger && PromoteConstant(0))
      left = Kind::kSingle;
    return left == Kind::kSingle && right == Kind::kSingle;
  }
  // The operand (0 left, 1 right) as a single, when it is a constant step: the right operand
  // is the last step; the left one the step before it only when the right one is a single step.
  bool PromoteConstant(int operand) {
    const int index = out_.step_count - 1 - (operand == 0 ? 1 : 0);
    if (index < 0) return false;
    if (operand == 0 && !IsSingleStep(out_.steps[out_.step_count - 1])) return false;
    ExpressionStep& step = out_.steps[index];
    if (step.op != ExpressionOp::kPush || step.operand != ExpressionOperand::kConstant ||
        step.value.type != TypeCode::kInteger) {
      return false;
    }
    // A negated constant is promoted before its minus: the same single for 1..32767 only.
    if (step.negated && step.value.AsInteger() <= 0) return false;
    step.value = Number::Of(SingleFromInteger(step.value.AsInteger()));
    return true;
  }
  static bool IsSingleStep(const ExpressionStep& step) {
    return step.op == ExpressionOp::kPush &&
           (step.operand == ExpressionOperand::kSingleVariable ||
            (step.operand == ExpressionOperand::kConstant && step.value.type == TypeCode::kSingle));
  }

  // A name read outside any subscript stays in the name buffer (a subscript list puts the
  // buffer back after each subscript).
  void NoteName(const Variables::NameInspection& name, uint8_t type_byte) {
    out_.any_lookup = true;
    if (subscript_level_ != 0) {
      out_.subscript_lookup = true;
      return;
    }
    const uint8_t laid = WriteNameImage(
        out_.name_image, NameHead(name.letter, type_byte, name.length), name.bytes);
    out_.name_bytes = std::max(out_.name_bytes, laid);
  }

  // One evaluation: its frame and check, the climb from the loosest level, trailing blanks.
  bool Evaluation() {
    Need(g::kEvaluationCheck + g::kEvaluationFrame);
    below_ += g::kEvaluationFrame;
    if (!Climb(1)) return false;
    SkipBlanks();
    below_ -= g::kEvaluationFrame;
    return true;
  }

  // The right operand of a binary operator, its left one pushed on the machine stack.
  template <typename Parse>
  bool RightOperand(Parse parse) {
    below_ += kPushedOperandBytes;
    if (!parse()) return false;
    below_ -= kPushedOperandBytes;
    return true;
  }

  bool Climb(int min_level) {
    int ceiling = g::kMultiplicativeLevel;
    if (min_level <= g::kRelationalLevel) {
      ceiling = LogicalOperand();
      if (ceiling == 0) return false;
    } else if (!Power()) {
      return false;
    }
    for (;;) {
      const uint8_t op = Peek();
      const int level = g::kBinaryLevels[op];
      if (level < min_level || level > ceiling) return true;
      ceiling = std::min(ceiling, g::FamilyTop(level));
      if (level == g::kRelationalLevel) {
        const uint8_t relation = ReadRelation();
        if (!RightOperand([&] { return Climb(g::kAdditiveLevel); })) return false;
        if (!Emit(ExpressionOp::kCompare, relation)) return false;
        continue;
      }
      if (level < g::kRelationalLevel) {
        ++position_;
        if (!Emit(ExpressionOp::kToInteger)) return false;
        if (!RightOperand([&] { return Climb(level + 1); })) return false;
        if (!Emit(ExpressionOp::kLogical, op)) return false;
        continue;
      }
      if (op != '-') ++position_;
      const bool integer_operands = level == g::kModuloLevel || level == g::kIntegerDivisionLevel;
      if (integer_operands && !Emit(ExpressionOp::kToInteger)) return false;
      if (!RightOperand([&] { return Climb(level + 1); })) return false;
      ExpressionOp combine = ExpressionOp::kAdd;
      if (op == token::kMod) combine = ExpressionOp::kModulo;
      if (op == '\\') combine = ExpressionOp::kIntegerDivide;
      if (op == '*') combine = ExpressionOp::kMultiply;
      if (op == '/') combine = ExpressionOp::kDivide;
      if (!Emit(combine)) return false;
    }
  }

  uint8_t ReadRelation() {
    const uint8_t first = g::RelationBit(Peek());
    ++position_;
    const uint8_t second = g::RelationBit(Raw());
    if (second != 0 && second != first) {
      ++position_;
      return static_cast<uint8_t>(first | second);
    }
    return first;
  }

  // NOT or a numeric operand; the tightest level that may follow, 0 to give up.
  int LogicalOperand() {
    const uint16_t start = position_;
    int minus_signs = 0;
    while (g::IsPrefixSign(Raw())) {
      if (text_.ByteAt(position_++) == '-') ++minus_signs;
    }
    if (Raw() == token::kNot) {
      ++position_;
      if (!Climb(g::kRelationalLevel) || !Emit(ExpressionOp::kNot)) return 0;
      if (minus_signs % 2 != 0 && !Emit(ExpressionOp::kNegate)) return 0;
      return g::kTightestLogicalLevel;
    }
    position_ = start;
    return Power() ? g::kMultiplicativeLevel : 0;
  }

  // { sign } operand { "^" signed_operand }, the signs applied after the powers.
  bool Power() {
    int minus_signs = 0;
    while (g::IsPrefixSign(Raw())) {
      if (text_.ByteAt(position_++) == '-') ++minus_signs;
    }
    if (!Operand()) return false;
    while (Peek() == '^') {
      ++position_;
      if (!RightOperand([&] { return SignedOperand(); })) return false;
      if (!Emit(ExpressionOp::kPower)) return false;
    }
    return minus_signs % 2 == 0 || Emit(ExpressionOp::kNegate);
  }

  bool SignedOperand() {
    int minus_signs = 0;
    while (g::IsPrefixSign(Raw())) {
      if (text_.ByteAt(position_++) == '-') ++minus_signs;
    }
    if (!Operand()) return false;
    return minus_signs % 2 == 0 || Emit(ExpressionOp::kNegate);
  }

  bool Operand() {
    const uint8_t byte = Peek();
    switch (byte) {
      case token::kHexConstant:
      case token::kOctalConstant: {
        const Number value = Number::Of(static_cast<int16_t>(WordAfter()));
        position_ = static_cast<uint16_t>(position_ + 3);
        return EmitConstant(value);
      }
      case token::kIntegerConstant: {
        const Number value = g::UnsignedConstant(WordAfter());
        position_ = static_cast<uint16_t>(position_ + 3);
        return EmitConstant(value);
      }
      case token::kSingleConstant: {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i)
          bytes[i] = text_.ByteAt(static_cast<uint16_t>(position_ + 1 + i));
        position_ = static_cast<uint16_t>(position_ + 5);
        return EmitConstant(Number::Of(Single::FromBytes(bytes)));
      }
      case token::kDoubleConstant: {
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i)
          bytes[i] = text_.ByteAt(static_cast<uint16_t>(position_ + 1 + i));
        position_ = static_cast<uint16_t>(position_ + 9);
        return EmitConstant(Number::Of(Double::FromBytes(bytes)));
      }
      case '(': {
        ++position_;
        below_ += g::kParenthesisBytes;
        if (!Evaluation()) return false;
        below_ -= g::kParenthesisBytes;
        return Expect(')');
      }
      case token::kFunctionPrefix: {
        const uint8_t function = text_.ByteAt(static_cast<uint16_t>(position_ + 1));
        if (IsCompiledStringFunction(function)) return StringFunction(function);
        if (!IsPureFunction(function)) return false;
        position_ = static_cast<uint16_t>(position_ + 2);
        if (!Expect('(') || !Evaluation() || !Expect(')')) return false;
        return Emit(ExpressionOp::kFunction, function);
      }
      default:
        return Variable();
    }
  }

  // LEN(s), ASC(s), VAL(s) and INSTR([n,] s, p), each string a literal or a simple string
  // variable. A string argument the handler reads with EvaluateString or EvaluateAny is a whole
  // evaluation; INSTR reads s that way first, then s and p as concatenations.
  bool StringFunction(uint8_t function) {
    position_ = static_cast<uint16_t>(position_ + 2);
    if (!Expect('(')) return false;
    const uint8_t first = out_.string_argument_count;
    const bool instr = function == token::fn::kInstr;
    const bool start = instr && !StringAhead();
    if (start) {
      if (!Evaluation() || !Expect(',')) return false;
    } else {
      const uint16_t at = position_;
      if (!StringOperand(true)) return false;
      if (instr) {
        --out_.string_argument_count;
        position_ = at;
      }
    }
    if (instr && (!StringOperand(false) || !Expect(',') || !StringOperand(false))) return false;
    if (!Expect(')') || out_.step_count == CompiledExpression::kMaxSteps) return false;
    if (!start) {
      if (depth_ == CompiledExpression::kMaxDepth) return false;
      ++depth_;
      out_.max_depth = std::max<uint8_t>(out_.max_depth, static_cast<uint8_t>(depth_));
    }
    kinds_[depth_ - 1] = function == token::fn::kVal ? Kind::kAny : Kind::kInteger;
    out_.steps[out_.step_count++] =
        ExpressionStep{ExpressionOp::kFunction,
                       start ? ExpressionOperand::kStack : ExpressionOperand::kConstant,
                       false,
                       function,
                       first,
                       Number{}};
    out_.string_steps = true;
    return true;
  }
  // Whether a string literal or a string variable's name stands at the position.
  bool StringAhead() {
    const uint8_t byte = Peek();
    if (byte == '"') return true;
    if (!Variables::IsLetter(byte)) return false;
    return variables_.InspectName(position_).type == static_cast<uint8_t>(TypeCode::kString);
  }
  // One string operand, read in its own evaluation or as a concatenation; noted as the next
  // string argument.
  bool StringOperand(bool evaluation) {
    if (out_.string_argument_count == CompiledExpression::kMaxStringArguments) return false;
    if (evaluation) {
      Need(g::kEvaluationCheck + g::kEvaluationFrame);
      below_ += g::kEvaluationFrame;
    }
    Need(kStringOperandCheck);
    StringArgument& argument = out_.string_arguments[out_.string_argument_count++];
    const uint8_t byte = Peek();
    if (byte == '"') {
      // The literal ends at its closing quote or at the end of the line; a double-byte
      // character is a unit whose two bytes are never taken for a quote.
      const uint16_t begin = static_cast<uint16_t>(position_ + 1);
      uint16_t end = begin;
      for (uint8_t b; (b = text_.ByteAt(end)) != '"' && b != token::kEndOfLine;) {
        end = static_cast<uint16_t>(end + (b == token::kDoubleByteChar ? 3 : 1));
        if (end - begin > 255) return false;
      }
      argument =
          StringArgument{StringArgument::Kind::kLiteral, static_cast<uint8_t>(end - begin), begin};
      position_ = static_cast<uint16_t>(text_.ByteAt(end) == '"' ? end + 1 : end);
    } else {
      const Variables::NameInspection name = variables_.InspectName(position_);
      if (!name.valid || name.subscripted || name.type != static_cast<uint8_t>(TypeCode::kString)) {
        return false;
      }
      NoteName(name, name.type);
      position_ = name.end;
      argument = StringArgument{
          StringArgument::Kind::kVariable, 0,
          name.entry == 0 ? vs::kZeroArea : static_cast<uint16_t>(name.entry + 2 + name.length)};
    }
    // The operand is the whole string: a "+" or a relation after it is left to the evaluator.
    const uint8_t after = Peek();
    if (after != ',' && after != ')') return false;
    if (evaluation) below_ -= g::kEvaluationFrame;
    return true;
  }

  bool Variable() {
    const Variables::NameInspection name = variables_.InspectName(position_);
    if (!name.valid || !IsNumericType(name.type)) return false;
    const Number typed{static_cast<TypeCode>(name.type), 0};
    if (!name.subscripted) {
      NoteName(name, name.type);
      position_ = name.end;
      const uint16_t offset =
          name.entry == 0 ? vs::kZeroArea : static_cast<uint16_t>(name.entry + 2 + name.length);
      return EmitPush(ExpressionOperand::kVariable, offset, typed);
    }
    // Arrays that do not exist yet are left to the evaluator.
    if (name.entry == 0) return false;
    NoteName(name, static_cast<uint8_t>(name.type | vs::kArrayMark));
    position_ = static_cast<uint16_t>(name.end + 1);
    Need(g::kSubscriptStackCheck);
    below_ += g::kSubscriptStackBytes;
    ++subscript_level_;
    uint8_t dimensions = 0;
    for (;;) {
      if (!Evaluation() || !Emit(ExpressionOp::kToInteger)) return false;
      Need(2);
      below_ += 2;
      ++dimensions;
      const uint8_t separator = Peek();
      ++position_;
      if (separator == ')') break;
      if (separator != ',') return false;
    }
    --subscript_level_;
    below_ -= g::kSubscriptStackBytes + 2u * dimensions;
    const uint16_t fields = static_cast<uint16_t>(name.entry + 2 + name.length);
    if (variables_.header().Word(fields) != dimensions) return false;
    out_.any_element = true;
    out_.subscript_count = dimensions;
    if (!Emit(ExpressionOp::kElement, dimensions, fields)) return false;
    out_.steps[out_.step_count - 1].value = typed;
    kinds_[depth_ - 1] = KindOf(typed.type);
    return true;
  }

  const Variables& variables_;
  CompiledExpression& out_;
  int depth_ = 0;  // values on the value stack
  Kind kinds_[CompiledExpression::kMaxDepth] = {};
  int subscript_level_ = 0;  // subscript lists open around the position
  uint32_t below_ = 0;       // machine-stack bytes taken below the evaluation's entry
  uint32_t need_ = 0;        // the largest check, measured from the entry
};

}  // namespace

bool CompileExpression(Interpreter& interpreter, uint16_t position, CompiledExpression& compiled) {
  return Compiler(interpreter, compiled).Compile(position);
}

bool CompileVariable(Interpreter& interpreter, uint16_t position, CompiledExpression& compiled) {
  return Compiler(interpreter, compiled).CompileVariable(position);
}

bool JoinAssignment(const CompiledExpression& target, const CompiledExpression& expression,
                    CompiledExpression& assignment) {
  const ExpressionStep& read = target.steps[target.step_count - 1];
  const bool element = read.op == ExpressionOp::kElement;
  // The subscripts stay on the stack under the value; a simple variable leaves nothing.
  const int target_steps = element ? target.step_count - 1 : 0;
  const int dimensions = element ? read.count : 0;
  // A simple variable is created by the assignment itself, so it exists whenever this holds.
  if (!element && read.offset == vs::kZeroArea) return false;
  if (target_steps + expression.step_count > CompiledExpression::kMaxSteps ||
      dimensions + expression.max_depth > CompiledExpression::kMaxDepth) {
    return false;
  }
  assignment = expression;
  std::copy(target.steps, target.steps + target_steps, assignment.steps);
  std::copy(expression.steps, expression.steps + expression.step_count,
            assignment.steps + target_steps);
  assignment.step_count = static_cast<uint8_t>(target_steps + expression.step_count);
  assignment.max_depth = static_cast<uint8_t>(dimensions + expression.max_depth);
  assignment.stack_need = std::max(target.stack_need, expression.stack_need);
  assignment.assignment = true;
  assignment.target_type = read.value.type;
  assignment.target = read.offset;
  assignment.target_dimensions = static_cast<uint8_t>(dimensions);
  // The variable's name goes into the buffer first; the expression's names land over it. The
  // assignment's own lookup sets the lookup mode to create; a lookup after it, to read.
  std::copy(target.name_image, target.name_image + target.name_bytes, assignment.name_image);
  std::copy(expression.name_image, expression.name_image + expression.name_bytes,
            assignment.name_image);
  assignment.name_bytes = std::max(target.name_bytes, expression.name_bytes);
  assignment.any_lookup = target.subscript_lookup || expression.any_lookup;
  assignment.subscript_lookup = target.subscript_lookup || expression.subscript_lookup;
  assignment.any_element = element || expression.any_element;
  if (!expression.any_element) assignment.subscript_count = static_cast<uint16_t>(dimensions);
  DecideShape(assignment);
  return true;
}

}  // namespace basic
