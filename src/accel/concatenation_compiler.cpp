// The compiler of string concatenations: reads the tokenized text the way the string evaluator
// and the string functions do, operand for operand, and writes down the steps in their order.
// A numeric argument is taken only when it has a compiled form already; anything else gives up.
#include <algorithm>

#include "accel/compiled_concatenation.h"
#include "accel/compiled_expression.h"
#include "accel/compiled_singles.h"
#include "accel/expression_cache.h"
#include "accel/text_cursor.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/grammar.h"
#include "eval/string_space.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"

namespace basic {

namespace {

namespace g = grammar;
namespace vs = variable_segment;

// A concatenation demands 52 bytes of stack to spare and takes 6.
constexpr uint16_t kConcatenationCheck = 52;
constexpr uint16_t kConcatenationFrame = 6;
constexpr uint16_t kLongestString = 255;

class ConcatenationCompiler : private TextCursor {
 public:
  ConcatenationCompiler(Interpreter& interpreter, ExpressionCache& numeric,
                        CompiledConcatenation& out)
      : TextCursor(interpreter.text()),
        variables_(interpreter.variables()),
        numeric_(numeric),
        generation_(interpreter.memory().generation()),
        segment_(interpreter.work_area().VariableSegment()),
        out_(out) {}

  bool Compile(uint16_t position, bool evaluation) {
    out_ = CompiledConcatenation{};
    out_.evaluation = evaluation;
    position_ = position;
    if (evaluation) {
      // The evaluation's frame; then the signs before the operand: a minus is a type error and
      // NOT makes a number, both left to the evaluator.
      Need(g::kEvaluationCheck + g::kEvaluationFrame);
      below_ += g::kEvaluationFrame;
      uint16_t at = position_;
      for (; g::IsPrefixSign(text_.ByteAt(at)); ++at) {
        if (text_.ByteAt(at) == '-') return false;
      }
      if (text_.ByteAt(at) == token::kNot) return false;
    }
    if (!Concatenation()) return false;
    if (evaluation) {
      // A relation makes a comparison of it; the evaluation ends after the string otherwise.
      if (g::RelationBit(Peek()) != 0) return false;
      below_ -= g::kEvaluationFrame;
    }
    out_.end = position_;
    out_.stack_need = static_cast<uint16_t>(need_);
    out_.flat =
        std::all_of(out_.steps, out_.steps + out_.step_count, [](const ConcatenationStep& step) {
          return step.op == ConcatenationOp::kLiteral || step.op == ConcatenationOp::kVariable ||
                 step.op == ConcatenationOp::kCharacter;
        });
    if (out_.flat && out_.step_count == 2 && out_.steps[0].op == ConcatenationOp::kVariable &&
        out_.steps[1].op == ConcatenationOp::kCharacter && out_.steps[0].at <= 0xFFFC) {
      out_.character = CharacterOf(out_.arguments[out_.steps[1].at]);
    }
    return true;
  }

 private:
  void Need(uint32_t bytes) { need_ = std::max(need_, below_ + bytes); }

  bool Emit(ConcatenationOp op, uint16_t at, uint8_t length = 0, uint16_t count = 0) {
    if (out_.step_count == CompiledConcatenation::kMaxSteps) return false;
    out_.steps[out_.step_count++] = ConcatenationStep{op, length, at, count};
    return true;
  }
  // Lays the first `count` bytes of `image` over the name buffer as a lookup writes them.
  void NoteName(const uint8_t* image, uint8_t count) {
    std::copy(image, image + count, out_.name_image);
    out_.name_bytes = std::max(out_.name_bytes, count);
  }

  // concatenation := { "+" } string_operand { "+" string_operand }
  bool Concatenation() {
    Need(kConcatenationCheck);
    below_ += kConcatenationFrame;
    while (Peek() == '+') ++position_;
    for (;;) {
      if (!Operand()) return false;
      if (Peek() != '+') break;
      ++position_;
    }
    below_ -= kConcatenationFrame;
    return true;
  }

  bool Operand() {
    const uint8_t byte = Peek();
    if (byte == '"') return Literal();
    if (Variables::IsLetter(byte)) return Variable();
    if (byte != token::kFunctionPrefix) return false;
    const uint8_t function = text_.ByteAt(static_cast<uint16_t>(position_ + 1));
    position_ = static_cast<uint16_t>(position_ + 2);
    if (!Expect('(')) return false;
    switch (function) {
      case token::fn::kChrstr:
        if (!Argument(ConcatenationOp::kCharacter)) return false;
        break;
      case token::fn::kStrstr:
        if (++number_texts_ > CompiledConcatenation::kMaxNumberTexts ||
            !Argument(ConcatenationOp::kNumberText)) {
          return false;
        }
        break;
      case token::fn::kLeftstr:
      case token::fn::kRightstr:
      case token::fn::kMidstr:
        if (!Substring(function)) return false;
        break;
      default:
        return false;
    }
    return Expect(')');
  }

  // The literal ends at its closing quote or at the end of the line; a double-byte character
  // is a unit whose two bytes are never taken for a quote.
  bool Literal() {
    const uint16_t start = static_cast<uint16_t>(position_ + 1);
    uint16_t end = start;
    for (uint8_t b; (b = text_.ByteAt(end)) != '"' && b != token::kEndOfLine;) {
      end = static_cast<uint16_t>(end + (b == token::kDoubleByteChar ? 3 : 1));
      if (end - start > kLongestString) return false;
    }
    position_ = static_cast<uint16_t>(text_.ByteAt(end) == '"' ? end + 1 : end);
    return Emit(ConcatenationOp::kLiteral, start, static_cast<uint8_t>(end - start));
  }

  // A simple string variable (an array element is left to the evaluator).
  bool Variable() {
    const Variables::NameInspection name = variables_.InspectName(position_);
    if (!name.valid || name.subscripted || name.type != static_cast<uint8_t>(TypeCode::kString)) {
      return false;
    }
    uint8_t image[CompiledConcatenation::kNameBufferBytes] = {name.letter, 0, name.type,
                                                              name.length};
    std::copy(name.bytes, name.bytes + name.length, image + 4);
    NoteName(image, static_cast<uint8_t>(4 + name.length));
    out_.any_lookup = true;
    out_.lookup_mode = vs::kLookupRead;
    position_ = name.end;
    const uint16_t descriptor =
        name.entry == 0 ? vs::kZeroArea : static_cast<uint16_t>(name.entry + 2 + name.length);
    return Emit(ConcatenationOp::kVariable, descriptor);
  }

  // A numeric argument at the TextPointer with a compiled form that reads variables and
  // constants only; the TextPointer goes past it. Its index, or -1 to give up.
  int NumericArgument() {
    if (out_.argument_count == CompiledConcatenation::kMaxArguments) return -1;
    const uint16_t position = position_;
    const ExpressionCache::Slot& slot = numeric_.SlotFor(position);
    if (!slot.Holds(position, generation_) || !slot.compiled || slot.expression.assignment)
      return -1;
    const CompiledExpression& expression = slot.expression;
    // An array element's block may lie anywhere, even where the temporary strings go; a
    // string function copies into the temporary area, which here lies under a concatenation.
    if (expression.assignment || expression.any_element || expression.string_steps) return -1;
    Need(expression.stack_need);
    NoteName(expression.name_image, expression.name_bytes);
    if (expression.any_lookup) {
      out_.any_lookup = true;
      out_.lookup_mode = vs::kLookupRead;
    }
    position_ = expression.end;
    ConcatenationArgument argument{ConcatenationArgument::Kind::kExpression, position, Number{}};
    // One constant or variable, not negated, is read as the compiled form would read it.
    const ExpressionStep& step = expression.steps[0];
    if (expression.step_count == 1 && step.op == ExpressionOp::kPush && !step.negated) {
      if (step.operand == ExpressionOperand::kConstant) {
        argument = {ConcatenationArgument::Kind::kConstant, 0, step.value};
      } else if ((step.operand == ExpressionOperand::kVariable ||
                  step.operand == ExpressionOperand::kSingleVariable) &&
                 IsNumericType(static_cast<uint8_t>(step.value.type)) && step.offset <= 0xFFF8) {
        argument = {ConcatenationArgument::Kind::kVariable, step.offset,
                    Number{step.value.type, 0}};
      }
    }
    out_.arguments[out_.argument_count] = argument;
    return out_.argument_count++;
  }
  // How a CHR$ argument can be taken without its compiled form: a constant's character (none
  // when it is not one, the CHR$ then fails), a variable as it is, or the singles add or
  // multiply the form holds, run inline.
  CharacterSource CharacterOf(const ConcatenationArgument& argument) const {
    CharacterSource source;
    switch (argument.kind) {
      case ConcatenationArgument::Kind::kConstant: {
        uint8_t code = 0;
        if (ConstantCharacter(argument.value, code)) {
          source.kind = CharacterSource::Kind::kConstant;
          source.code = code;
        }
        break;
      }
      case ConcatenationArgument::Kind::kVariable:
        source.kind = CharacterSource::Kind::kVariable;
        source.type = argument.value.type;
        source.at = argument.at;
        break;
      default: {
        const ExpressionCache::Slot& slot = numeric_.SlotFor(argument.at);
        const CompiledExpression& expression = slot.expression;
        if (!slot.Holds(argument.at, generation_) || !slot.compiled ||
            expression.shape != ExpressionShape::kSinglesPair) {
          break;
        }
        const ExpressionOp op = expression.steps[1].op;
        if (op == ExpressionOp::kAddSingles) {
          source.kind = CharacterSource::Kind::kSinglesAdd;
        } else if (op == ExpressionOp::kMultiplySingles) {
          source.kind = CharacterSource::Kind::kSinglesMultiply;
        } else {
          break;
        }
        source.left = expression.steps[0];
        source.right = expression.steps[1];
        // A whole-number constant plus a variable (64+I) keeps the constant as a number.
        int16_t addend = 0;
        if (op == ExpressionOp::kAddSingles &&
            source.left.operand == ExpressionOperand::kConstant &&
            source.right.operand != ExpressionOperand::kConstant &&
            SmallWholeNumber(LoadSingle(nullptr, source.left), addend)) {
          source.kind = CharacterSource::Kind::kWholeAdd;
          source.addend = addend;
        }
        break;
      }
    }
    return source;
  }
  bool Argument(ConcatenationOp op) {
    const int index = NumericArgument();
    return index >= 0 && Emit(op, static_cast<uint16_t>(index));
  }

  // LEFT$(s, n), RIGHT$(s, n), MID$(s, n [, m]) after their "(".
  bool Substring(uint8_t function) {
    if (++open_slots_ > CompiledConcatenation::kMaxSlots) return false;
    if (!Emit(ConcatenationOp::kOpenSlot, 0) || !Concatenation() || !Expect(',')) return false;
    --open_slots_;
    const int first = NumericArgument();
    if (first < 0) return false;
    const uint16_t start = static_cast<uint16_t>(first);
    if (function != token::fn::kMidstr) {
      return Emit(
          function == token::fn::kLeftstr ? ConcatenationOp::kLeft : ConcatenationOp::kRight,
          start);
    }
    if (Peek() != ',') return Emit(ConcatenationOp::kMid, start);
    ++position_;
    const int count = NumericArgument();
    return count >= 0 && Emit(ConcatenationOp::kMid, start, 1, static_cast<uint16_t>(count));
  }

  const Variables& variables_;
  ExpressionCache& numeric_;
  uint32_t generation_;
  uint16_t segment_;
  CompiledConcatenation& out_;
  int open_slots_ = 0;
  int number_texts_ = 0;
  uint32_t below_ = 0;  // machine-stack bytes taken below the entry
  uint32_t need_ = 0;   // the largest check, measured from the entry
};

}  // namespace

bool JoinStringAssignment(Interpreter& interpreter, uint16_t name, uint16_t target,
                          const CompiledConcatenation& expression,
                          CompiledConcatenation& assignment) {
  const Variables::NameInspection inspected = interpreter.variables().InspectName(name);
  if (!inspected.valid || inspected.subscripted || inspected.entry == 0 ||
      target != static_cast<uint16_t>(inspected.entry + 2 + inspected.length)) {
    return false;
  }
  assignment = expression;
  assignment.assignment = true;
  assignment.target = target;
  assignment.appends_character = expression.character.kind != CharacterSource::Kind::kNone &&
                                 target <= 0x10000 - StringDescriptor::kBytes;
  // The variable's name goes into the buffer first; the expression's names land over it.
  uint8_t* const image = assignment.name_image;
  const uint8_t target_bytes = WriteNameImage(
      image, NameHead(inspected.letter, inspected.type, inspected.length), inspected.bytes);
  std::copy(expression.name_image, expression.name_image + expression.name_bytes, image);
  assignment.name_bytes = std::max(target_bytes, expression.name_bytes);
  if (!expression.any_lookup) {
    assignment.any_lookup = true;
    assignment.lookup_mode = vs::kLookupCreate;
  }
  return true;
}

bool CompileConcatenation(Interpreter& interpreter, ExpressionCache& numeric, uint16_t position,
                          bool evaluation, CompiledConcatenation& compiled) {
  return ConcatenationCompiler(interpreter, numeric, compiled).Compile(position, evaluation);
}

}  // namespace basic
