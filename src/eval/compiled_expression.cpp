// Running a compiled expression: the same arithmetic and conversions as the evaluator, in the
// same order, over a value stack; any failure gives the expression back to the evaluator.
#include "eval/compiled_expression.h"

#include <algorithm>
#include <cstring>

#include "core/basic_error.h"
#include "core/interpreter.h"
#include "eval/grammar.h"
#include "eval/registers.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/integer_arithmetic.h"
#include "numeric/number_arithmetic.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"
#include "platform/memory_map.h"
#include "program/tokens.h"

namespace basic {

namespace {

namespace vs = variable_segment;

Number ReadValue(const SegmentView& segment, uint16_t offset, TypeCode type) {
  switch (type) {
    case TypeCode::kInteger:
      return Number::Of(static_cast<int16_t>(segment.Word(offset)));
    case TypeCode::kSingle:
      return Number::Of(Single{uint32_t{segment.Word(offset)} |
                               uint32_t{segment.Word(static_cast<uint16_t>(offset + 2))} << 16});
    default: {
      uint64_t bits = 0;
      for (int i = 3; i >= 0; --i) {
        bits = bits << 16 | segment.Word(static_cast<uint16_t>(offset + 2 * i));
      }
      return Number::Of(Double{bits});
    }
  }
}

Number ApplyFunction(uint8_t function, Number x) {
  switch (function) {
    case token::fn::kAbs:
      return NumberAbs(x);
    case token::fn::kAtn:
      return NumberAtn(x);
    case token::fn::kCdbl:
      return Number::Of(ToDouble(x));
    case token::fn::kCint:
      return Number::Of(ToInteger(x));
    case token::fn::kCos:
      return NumberCos(x);
    case token::fn::kCsng:
      return Number::Of(ToSingle(x));
    case token::fn::kExp:
      return NumberExp(x);
    case token::fn::kFix:
      return NumberFix(x);
    case token::fn::kInt:
      return NumberInt(x);
    case token::fn::kLog:
      return NumberLog(x);
    case token::fn::kSgn:
      return Number::Of(NumberSgn(x));
    case token::fn::kSin:
      return NumberSin(x);
    case token::fn::kSqr:
      return NumberSqr(x);
    default:
      return NumberTan(x);
  }
}

// The element's place, or false when a subscript is out of range; the subscripts are the
// `dimensions` values from `subscripts` on, first dimension first.
[[gnu::always_inline]] inline bool ElementOffset(const SegmentView& variables, uint16_t fields,
                                                 uint8_t dimensions, const Number* subscripts,
                                                 uint16_t element_size, uint16_t& block,
                                                 uint16_t& offset) {
  const uint8_t* const bytes = variables.bytes();
  if (dimensions == 1 && bytes != nullptr && fields <= 0xFFF0) {
    // The entry's fields straight from the segment bytes: count, element count, data size,
    // data paragraph.
    uint16_t words[4];
    std::memcpy(words, bytes + fields, sizeof words);
    if (words[0] != 1) return false;
    const uint8_t base = bytes[vs::kOptionBase];
    const int16_t subscript = subscripts[0].AsInteger();
    if (subscript < 0 || (base == 1 && subscript == 0)) return false;
    const uint16_t want = static_cast<uint16_t>(subscript + 1 - base);
    if (want > words[1]) return false;
    block = words[3];
    offset = static_cast<uint16_t>((want - 1u) * element_size);
    return true;
  }
  if (variables.Word(fields) != dimensions) return false;
  const uint8_t base = variables.Byte(vs::kOptionBase);
  uint32_t index = 0;
  for (uint8_t i = 0; i < dimensions; ++i) {
    const int16_t subscript = subscripts[i].AsInteger();
    if (subscript < 0 || (base == 1 && subscript == 0)) return false;
    const uint16_t want = static_cast<uint16_t>(subscript + 1 - base);
    const uint16_t count =
        variables.Word(static_cast<uint16_t>(fields + 2 + 2 * (dimensions - 1 - i)));
    if (want > count) return false;
    index = index * count + (want - 1u);
  }
  block = variables.Word(static_cast<uint16_t>(fields + 2 + 2 * dimensions + 2));
  offset = static_cast<uint16_t>(index * element_size);
  return true;
}

// The value stack below the top value, left uninitialised: every value is written before it
// is read.
union ValueStack {
  ValueStack() {}
  Number values[CompiledExpression::kMaxDepth];
};

// The variable segment's values: straight from its bytes when it lies inside the image.
class ValueReader {
 public:
  explicit ValueReader(const SegmentView& variables)
      : view_(variables), bytes_(variables.bytes()) {}

  Number Single(uint16_t offset) const {
    if (bytes_ != nullptr && offset <= 0xFFFC) {
      uint32_t bits;
      std::memcpy(&bits, bytes_ + offset, sizeof bits);
      return Number::Of(basic::Single{bits});
    }
    return Number::Of(basic::Single{uint32_t{view_.Word(offset)} |
                                    uint32_t{view_.Word(static_cast<uint16_t>(offset + 2))} << 16});
  }
  // The operand a step names; kStack is taken by the caller.
  Number Fetch(const ExpressionStep& step) const {
    Number value;
    switch (step.operand) {
      case ExpressionOperand::kConstant:
        value = step.value;
        break;
      case ExpressionOperand::kSingleVariable:
        value = Single(step.offset);
        break;
      default:
        value = ReadValue(view_, step.offset, step.value.type);
        break;
    }
    if (step.negated) [[unlikely]] {
      value = value.type == TypeCode::kSingle
                  ? Number::Of(basic::Single{value.AsSingle().bits ^ basic::Single::kSignBit})
                  : NumberNegate(value);
    }
    return value;
  }

 private:
  const SegmentView& view_;
  const uint8_t* bytes_;
};

}  // namespace

bool IsNumericType(uint8_t type) {
  return type == static_cast<uint8_t>(TypeCode::kInteger) ||
         type == static_cast<uint8_t>(TypeCode::kSingle) ||
         type == static_cast<uint8_t>(TypeCode::kDouble);
}

namespace {

int16_t Truth(bool holds) { return holds ? int16_t{-1} : int16_t{0}; }

// A binary operation of `left` with `right`.
[[gnu::always_inline]] inline Number Combine(const ExpressionStep& step, Number left,
                                             Number right) {
  switch (step.op) {
    case ExpressionOp::kAdd:
      return NumberAdd(left, right);
    case ExpressionOp::kMultiply:
      return NumberMultiply(left, right);
    case ExpressionOp::kDivide:
      return NumberDivide(left, right);
    case ExpressionOp::kIntegerDivide:
      return Number::Of(IntegerQuotient(left.AsInteger(), ToInteger(right)));
    case ExpressionOp::kModulo:
      return Number::Of(IntegerRemainder(left.AsInteger(), ToInteger(right)));
    case ExpressionOp::kPower:
      return NumberPower(left, right);
    case ExpressionOp::kCompare:
      return Number::Of(Truth(grammar::RelationHolds(step.count, NumberCompare(left, right))));
    case ExpressionOp::kLogical:
      return Number::Of(grammar::LogicalResult(step.count, left.AsInteger(), ToInteger(right)));
    case ExpressionOp::kAddSingles:
      return Number::Of(SingleAdd(left.AsSingle(), right.AsSingle()));
    case ExpressionOp::kMultiplySingles:
      return Number::Of(SingleMultiply(left.AsSingle(), right.AsSingle()));
    case ExpressionOp::kDivideSingles:
      return Number::Of(SingleDivide(left.AsSingle(), right.AsSingle()));
    default:  // kCompareSingles
      return Number::Of(Truth(
          grammar::RelationHolds(step.count, SingleCompare(left.AsSingle(), right.AsSingle()))));
  }
}

// The top of the value stack stays in `top`; the values under it in `stack`, `depth` of them
// at the end (the subscripts of an assignment's array element). With `kStrings` the steps may
// hold string functions, which note their copies in `strings`.
template <bool kStrings>
Number Run(Memory& memory, const SegmentView& variables, const CompiledExpression& compiled,
           Number* stack, int& depth, StringFunctionPlan* strings) {
  const ValueReader reader(variables);
  const ExpressionStep* const steps = compiled.steps;
  // The commonest forms, one operand or one operation on two, go straight.
  if (compiled.step_count == 1 && steps[0].op == ExpressionOp::kPush) {
    return reader.Fetch(steps[0]);
  }
  if (compiled.element_read) {
    // One element of a one-dimensional array by one operand, maybe one operation after it.
    const Number subscript = Number::Of(ToInteger(reader.Fetch(steps[0])));
    uint16_t block = 0;
    uint16_t offset = 0;
    const TypeCode type = steps[2].value.type;
    if (!ElementOffset(variables, steps[2].offset, 1, &subscript, static_cast<uint16_t>(type),
                       block, offset)) {
      return Number{kNotRun, 0};
    }
    const Number element = ReadValue(SegmentView(memory, block), offset, type);
    if (compiled.step_count == 3) return element;
    return Combine(steps[3], element, reader.Fetch(steps[3]));
  }
  if (compiled.step_count == 2 && steps[0].op == ExpressionOp::kPush) {
    if (steps[1].op >= ExpressionOp::kAdd && steps[1].operand != ExpressionOperand::kStack) {
      return Combine(steps[1], reader.Fetch(steps[0]), reader.Fetch(steps[1]));
    }
    if (!kStrings && steps[1].op == ExpressionOp::kFunction) {
      return ApplyFunction(steps[1].count, reader.Fetch(steps[0]));
    }
  }
  depth = 0;
  Number top;
  const ExpressionStep* const end = steps + compiled.step_count;
  for (const ExpressionStep* step = steps; step != end; ++step) {
    if (step->op >= ExpressionOp::kAdd) {
      Number right;
      if (step->operand == ExpressionOperand::kStack) {
        right = top;
        top = stack[--depth];
      } else {
        right = reader.Fetch(*step);
      }
      top = Combine(*step, top, right);
      continue;
    }
    switch (step->op) {
      case ExpressionOp::kPush:
        if (step != steps) stack[depth++] = top;
        top = reader.Fetch(*step);
        break;
      case ExpressionOp::kElement: {
        // The subscripts: the ones under the top, then the top.
        stack[depth] = top;
        depth -= step->count - 1;
        uint16_t block = 0;
        uint16_t offset = 0;
        if (!ElementOffset(variables, step->offset, step->count, &stack[depth],
                           static_cast<uint16_t>(step->value.type), block, offset)) {
          return Number{kNotRun, 0};
        }
        top = ReadValue(SegmentView(memory, block), offset, step->value.type);
        break;
      }
      case ExpressionOp::kToInteger:
        top = Number::Of(ToInteger(top));
        break;
      case ExpressionOp::kNegate:
        top = NumberNegate(top);
        break;
      case ExpressionOp::kNot:
        top = Number::Of(static_cast<int16_t>(~ToInteger(top)));
        break;
      default:  // kFunction
        if constexpr (kStrings) {
          if (IsCompiledStringFunction(step->count)) {
            Number value;
            if (!RunStringFunction(*strings, compiled, *step, top, value)) {
              return Number{kNotRun, 0};
            }
            if (step->operand != ExpressionOperand::kStack && step != steps) stack[depth++] = top;
            top = value;
            break;
          }
        }
        top = ApplyFunction(step->count, top);
        break;
    }
  }
  return top;
}

// A chain of single operations on single operands, with the variable segment in the image:
// the commonest expressions (K+1, K<1000, K/2*3+4-5), without the tagged value stack.
[[gnu::always_inline]] inline Number RunSinglesChain(const uint8_t* variables,
                                                     const CompiledExpression& compiled) {
  auto load = [variables](const ExpressionStep& step) {
    uint32_t bits;
    if (step.operand == ExpressionOperand::kConstant) {
      bits = static_cast<uint32_t>(step.value.bits);
    } else {
      std::memcpy(&bits, variables + step.offset, sizeof bits);
    }
    // A unary minus on a single flips its sign bit.
    return Single{step.negated ? bits ^ Single::kSignBit : bits};
  };
  auto apply = [](const ExpressionStep& step, Single left, Single right) {
    switch (step.op) {
      case ExpressionOp::kAddSingles:
        return Number::Of(SingleAdd(left, right));
      case ExpressionOp::kMultiplySingles:
        return Number::Of(SingleMultiply(left, right));
      case ExpressionOp::kDivideSingles:
        return Number::Of(SingleDivide(left, right));
      default:  // kCompareSingles, always the last step
        return Number::Of(Truth(grammar::RelationHolds(step.count, SingleCompare(left, right))));
    }
  };
  const ExpressionStep* const steps = compiled.steps;
  if (compiled.step_count == 1) return Number::Of(load(steps[0]));
  Number top = apply(steps[1], load(steps[0]), load(steps[1]));
  for (int i = 2; i < compiled.step_count; ++i)
    top = apply(steps[i], top.AsSingle(), load(steps[i]));
  return top;
}

// Writes the first `count` bytes of `image` (padded to whole words of 8) at `target`,
// leaving the bytes after them as they are. A one-letter name is four bytes, one store.
void WritePrefix(uint8_t* target, const uint8_t* image, int count) {
  if (count == 4) [[likely]] {
    std::memcpy(target, image, 4);
    return;
  }
  for (int at = 0; at < count; at += 8) {
    const int bytes = std::min(8, count - at);
    const uint64_t mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
    uint64_t old_bits;
    uint64_t new_bits;
    std::memcpy(&old_bits, target + at, sizeof old_bits);
    std::memcpy(&new_bits, image + at, sizeof new_bits);
    new_bits = (old_bits & ~mask) | (new_bits & mask);
    std::memcpy(target + at, &new_bits, sizeof new_bits);
  }
}

// A value's bytes at `target` in the host image (the bits are the stored bytes).
void StoreValue(uint8_t* target, Number value) {
  switch (value.type) {
    case TypeCode::kInteger: {
      const uint16_t bits = static_cast<uint16_t>(value.bits);
      std::memcpy(target, &bits, sizeof bits);
      break;
    }
    case TypeCode::kSingle: {
      const uint32_t bits = static_cast<uint32_t>(value.bits);
      std::memcpy(target, &bits, sizeof bits);
      break;
    }
    default:
      std::memcpy(target, &value.bits, sizeof value.bits);
      break;
  }
}

// What the lookups and the assignment leave in the variable segment.
[[gnu::always_inline]] inline void WriteResults(Memory& memory, SegmentView& variables,
                                                const CompiledExpression& compiled, Number stored,
                                                uint16_t element_block, uint16_t element_offset) {
  uint8_t* const bytes = variables.bytes();
  if (compiled.target_dimensions != 0) {
    uint8_t* const block = memory.SegmentBase(element_block);
    if (block != nullptr && element_offset <= 0xFFF8) {
      StoreValue(block + element_offset, stored);
    } else {
      ValueArea area;
      area.Write(stored);
      memory.CopyIn(element_block, element_offset, area.ValueBytes(compiled.target_type),
                    ValueArea::SizeOf(compiled.target_type));
    }
  } else if (compiled.assignment) {
    if (bytes != nullptr && compiled.target <= 0xFFF8) {
      StoreValue(bytes + compiled.target, stored);
    } else {
      ValueArea area;
      area.Write(stored);
      memory.CopyIn(variables.segment(), compiled.target, area.ValueBytes(compiled.target_type),
                    ValueArea::SizeOf(compiled.target_type));
    }
  }
  if (bytes != nullptr) {
    WritePrefix(bytes + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  } else {
    memory.CopyIn(variables.segment(), vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  }
  if (compiled.any_lookup) {
    variables.SetByte(vs::kLookupMode, vs::kLookupRead);
  } else if (compiled.assignment) {
    variables.SetByte(vs::kLookupMode, vs::kLookupCreate);
  }
  if (compiled.any_element) {
    variables.SetByte(vs::kArraysUsed, 1);
    variables.SetWord(vs::kSubscriptCount, compiled.subscript_count);
  }
}

// A singles chain with the variable segment in the image, and what it writes there.
Number RunSinglesChainIn(uint8_t* variables, const CompiledExpression& compiled,
                         bool write_lookups) {
  Number result;
  Number stored;
  try {
    result = RunSinglesChain(variables, compiled);
    if (compiled.assignment) {
      // A chain that ends in a comparison gives an integer.
      stored = result.type == compiled.target_type ? result
                                                   : ConvertNumber(result, compiled.target_type);
    }
  } catch (const BasicError&) {
    return Number{kNotRun, 0};
  }
  if (!write_lookups) return result;
  if (compiled.assignment) StoreValue(variables + compiled.target, stored);
  WritePrefix(variables + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  if (compiled.any_lookup) {
    variables[vs::kLookupMode] = vs::kLookupRead;
  } else if (compiled.assignment) {
    variables[vs::kLookupMode] = vs::kLookupCreate;
  }
  return result;
}

// The value an assignment stores: the result converted to the variable's type.
[[gnu::always_inline]] inline Number StoredValue(const CompiledExpression& compiled,
                                                 Number result) {
  if (result.type == compiled.target_type) return result;
  if (result.type == TypeCode::kInteger && compiled.target_type == TypeCode::kSingle) {
    return Number::Of(SingleFromInteger(result.AsInteger()));
  }
  return ConvertNumber(result, compiled.target_type);
}

// An expression with string functions, its stack room and DIM flag checked: the general run,
// with the copies they note made along with the lookup bytes once everything has succeeded.
// Out of line, so that the numeric forms keep their registers.
[[gnu::noinline]] Number RunWithStringFunctions(Interpreter& interpreter,
                                                const CompiledExpression& compiled,
                                                bool write_lookups) {
  constexpr Number kFailed{kNotRun, 0};
  Memory& memory = interpreter.memory();
  SegmentView variables(memory, interpreter.work_area().VariableSegment());
  StringFunctionPlan strings;
  if (!BeginStringFunctions(interpreter, strings)) return kFailed;
  Number result;
  Number stored;
  uint16_t element_block = 0;
  uint16_t element_offset = 0;
  try {
    ValueStack under;
    int depth = 0;
    result = Run<true>(memory, variables, compiled, under.values, depth, &strings);
    if (result.type == kNotRun) return kFailed;
    const uint8_t dimensions = compiled.target_dimensions;
    if (dimensions != 0 &&
        !ElementOffset(variables, compiled.target, dimensions, under.values + depth - dimensions,
                       ValueArea::SizeOf(compiled.target_type), element_block, element_offset)) {
      return kFailed;
    }
    if (compiled.assignment) stored = StoredValue(compiled, result);
  } catch (const BasicError&) {
    return kFailed;
  }
  if (write_lookups) {
    PerformStringCopies(strings);
    WriteResults(memory, variables, compiled, stored, element_block, element_offset);
  }
  return result;
}

}  // namespace

Number RunCompiledExpression(Interpreter& interpreter, const CompiledExpression& compiled,
                             bool write_lookups) {
  constexpr Number kFailed{kNotRun, 0};
  if (interpreter.stack().pointer() < memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    return kFailed;
  }
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  // The commonest form goes straight: its target (below FFF9h) and names lie in the segment.
  if (compiled.singles_chain && (!compiled.assignment || compiled.target <= 0xFFF8)) [[likely]] {
    if (uint8_t* const bytes = memory.SegmentBase(segment)) {
      return RunSinglesChainIn(bytes, compiled, write_lookups);
    }
  }
  SegmentView variables(memory, segment);
  // A subscript list clears the DIM flag for its subscripts and sets it back as 0 or 1.
  if (compiled.any_element && variables.Byte(vs::kDimFlag) != 0) return kFailed;
  Number result;
  Number stored;
  uint16_t element_block = 0;
  uint16_t element_offset = 0;
  try {
    if (compiled.singles_chain && variables.bytes() != nullptr) {
      result = RunSinglesChain(variables.bytes(), compiled);
    } else if (compiled.element_store_pair) {
      // One subscript and one value, each a single operand (F(I)=1).
      const ValueReader reader(variables);
      const Number subscript = Number::Of(ToInteger(reader.Fetch(compiled.steps[0])));
      result = reader.Fetch(compiled.steps[2]);
      if (!ElementOffset(variables, compiled.target, 1, &subscript,
                         ValueArea::SizeOf(compiled.target_type), element_block, element_offset)) {
        return kFailed;
      }
    } else {
      ValueStack under;
      int depth = 0;
      // String functions run apart: their copies wait until the whole expression succeeded.
      if (compiled.string_steps)
        return RunWithStringFunctions(interpreter, compiled, write_lookups);
      result = Run<false>(memory, variables, compiled, under.values, depth, nullptr);
      if (result.type == kNotRun) return kFailed;
      const uint8_t dimensions = compiled.target_dimensions;
      if (dimensions != 0 &&
          !ElementOffset(variables, compiled.target, dimensions, under.values + depth - dimensions,
                         ValueArea::SizeOf(compiled.target_type), element_block, element_offset)) {
        return kFailed;
      }
    }
    if (compiled.assignment) stored = StoredValue(compiled, result);
  } catch (const BasicError&) {
    // Overflow, division by zero, an illegal argument: the evaluator meets it again itself.
    return kFailed;
  }
  if (write_lookups)
    WriteResults(memory, variables, compiled, stored, element_block, element_offset);
  return result;
}

}  // namespace basic
