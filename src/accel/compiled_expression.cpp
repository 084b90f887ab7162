// Running a compiled expression: the same arithmetic and conversions as the evaluator, in the
// same order, over a value stack. The arithmetic notes its failures (numeric/failure.h); a run
// that meets one writes nothing and gives the expression back to the evaluator.
#include "accel/compiled_expression.h"

#include <cstring>

#include "accel/compiled_singles.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/grammar.h"
#include "eval/registers.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/failure.h"
#include "numeric/integer_arithmetic.h"
#include "numeric/number_arithmetic.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"
#include "platform/memory_map.h"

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

[[gnu::noinline]] Number ApplyFunction(uint8_t function, Number x, NoteFailure fail) {
  switch (function) {
    case token::fn::kAbs:
      return NumberAbs(x);
    case token::fn::kAtn:
      return NumberAtn(x, fail);
    case token::fn::kCdbl:
      return Number::Of(ToDouble(x, fail));
    case token::fn::kCint:
      return Number::Of(ToInteger(x, fail));
    case token::fn::kCos:
      return NumberCos(x, fail);
    case token::fn::kCsng:
      return Number::Of(ToSingle(x, fail));
    case token::fn::kExp:
      return NumberExp(x, fail);
    case token::fn::kFix:
      return NumberFix(x);
    case token::fn::kInt:
      return NumberInt(x, fail);
    case token::fn::kLog:
      return NumberLog(x, fail);
    case token::fn::kSgn:
      return Number::Of(NumberSgn(x));
    case token::fn::kSin:
      return NumberSin(x, fail);
    case token::fn::kSqr:
      return NumberSqr(x, fail);
    default:
      return NumberTan(x, fail);
  }
}

// The place of element `subscript` of the one-dimensional array whose fields (count, element
// count, data size, data paragraph) lie at `fields` of the segment bytes, below FFF1h; false
// when the subscript is out of range or the array has another number of dimensions.
[[gnu::always_inline]] inline bool ElementPlaceIn(const uint8_t* variables, uint16_t fields,
                                                  int16_t subscript, uint16_t element_size,
                                                  uint16_t& block, uint16_t& offset) {
  uint16_t words[4];
  std::memcpy(words, variables + fields, sizeof words);
  if (words[0] != 1) return false;
  const uint8_t base = variables[vs::kOptionBase];
  if (subscript < 0 || (base == 1 && subscript == 0)) return false;
  const uint16_t want = static_cast<uint16_t>(subscript + 1 - base);
  if (want > words[1]) return false;
  block = words[3];
  offset = static_cast<uint16_t>((want - 1u) * element_size);
  return true;
}

// The element's place, or false when a subscript is out of range; the subscripts are the
// `dimensions` values from `subscripts` on, first dimension first.
[[gnu::always_inline]] inline bool ElementOffset(const SegmentView& variables, uint16_t fields,
                                                 uint8_t dimensions, const Number* subscripts,
                                                 uint16_t element_size, uint16_t& block,
                                                 uint16_t& offset) {
  const uint8_t* const bytes = variables.bytes();
  if (dimensions == 1 && bytes != nullptr && fields <= 0xFFF0) {
    return ElementPlaceIn(bytes, fields, subscripts[0].AsInteger(), element_size, block, offset);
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
[[gnu::always_inline]] inline Number Combine(const ExpressionStep& step, Number left, Number right,
                                             NoteFailure fail) {
  switch (step.op) {
    case ExpressionOp::kAdd:
      return NumberAdd(left, right, fail);
    case ExpressionOp::kMultiply:
      return NumberMultiply(left, right, fail);
    case ExpressionOp::kDivide:
      return NumberDivide(left, right, fail);
    case ExpressionOp::kIntegerDivide:
      return Number::Of(IntegerQuotient(left.AsInteger(), ToInteger(right, fail), fail));
    case ExpressionOp::kModulo:
      return Number::Of(IntegerRemainder(left.AsInteger(), ToInteger(right, fail), fail));
    case ExpressionOp::kPower:
      return NumberPower(left, right, fail);
    case ExpressionOp::kCompare:
      return Number::Of(Truth(grammar::RelationHolds(step.count, NumberCompare(left, right))));
    case ExpressionOp::kLogical:
      return Number::Of(
          grammar::LogicalResult(step.count, left.AsInteger(), ToInteger(right, fail)));
    case ExpressionOp::kAddSingles:
      return Number::Of(SingleAdd(left.AsSingle(), right.AsSingle(), fail));
    case ExpressionOp::kMultiplySingles:
      return Number::Of(SingleMultiply(left.AsSingle(), right.AsSingle(), fail));
    case ExpressionOp::kDivideSingles:
      return Number::Of(SingleDivide(left.AsSingle(), right.AsSingle(), fail));
    default:  // kCompareSingles
      return Number::Of(Truth(
          grammar::RelationHolds(step.count, SingleCompare(left.AsSingle(), right.AsSingle()))));
  }
}

// The steps in order. The top of the value stack stays in `top`; the values under it in
// `stack`, `depth` of them at the end (the subscripts of an assignment's array element). With
// `kStrings` the steps may hold string functions, which note their copies in `strings`.
// Failures are noted through `fail`.
template <bool kStrings>
[[gnu::noinline]] Number RunSteps(Memory& memory, const SegmentView& variables,
                                  const CompiledExpression& compiled, Number* stack, int& depth,
                                  StringFunctionPlan* strings, NoteFailure fail) {
  const ValueReader reader(variables);
  const ExpressionStep* const steps = compiled.steps;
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
      top = Combine(*step, top, right, fail);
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
        top = Number::Of(ToInteger(top, fail));
        break;
      case ExpressionOp::kNegate:
        top = NumberNegate(top);
        break;
      case ExpressionOp::kNot:
        top = Number::Of(static_cast<int16_t>(~ToInteger(top, fail)));
        break;
      default:  // kFunction
        if constexpr (kStrings) {
          if (IsCompiledStringFunction(step->count)) {
            Number value;
            if (!RunStringFunction(*strings, compiled, *step, top, value, fail)) {
              return Number{kNotRun, 0};
            }
            if (step->operand != ExpressionOperand::kStack && step != steps) stack[depth++] = top;
            top = value;
            break;
          }
        }
        top = ApplyFunction(step->count, top, fail);
        break;
    }
  }
  return top;
}

// The value of a form by its shape (any but the element stores), as RunSteps would give it.
[[gnu::always_inline]] inline Number RunShape(Memory& memory, const SegmentView& variables,
                                              const CompiledExpression& compiled, Number* stack,
                                              int& depth, NoteFailure fail) {
  const ValueReader reader(variables);
  const ExpressionStep* const steps = compiled.steps;
  switch (compiled.shape) {
    case ExpressionShape::kConstant:
    case ExpressionShape::kOperand:
      return reader.Fetch(steps[0]);
    case ExpressionShape::kOperation:
    case ExpressionShape::kSinglePower:
      return Combine(steps[1], reader.Fetch(steps[0]), reader.Fetch(steps[1]), fail);
    case ExpressionShape::kFunction:
    case ExpressionShape::kSingleFunction:
      return ApplyFunction(steps[1].count, reader.Fetch(steps[0]), fail);
    case ExpressionShape::kElementRead:
    case ExpressionShape::kQuickElementRead: {
      const Number subscript = Number::Of(ToInteger(reader.Fetch(steps[0]), fail));
      uint16_t block = 0;
      uint16_t offset = 0;
      const TypeCode type = steps[2].value.type;
      if (!ElementOffset(variables, steps[2].offset, 1, &subscript, static_cast<uint16_t>(type),
                         block, offset)) {
        return Number{kNotRun, 0};
      }
      const Number element = ReadValue(SegmentView(memory, block), offset, type);
      if (compiled.step_count == 3) return element;
      return Combine(steps[3], element, reader.Fetch(steps[3]), fail);
    }
    default:
      return RunSteps<false>(memory, variables, compiled, stack, depth, nullptr, fail);
  }
}

// A chain of single operations on single operands, with the variable segment in the image:
// the commonest expressions (K+1, K<1000, K/2*3+4-5), without the tagged value stack. The
// running value stays a single; a comparison can only be the last step. kNotRun when a step
// fails.
[[gnu::always_inline]] inline Number RunSinglesChain(const uint8_t* variables,
                                                     const CompiledExpression& compiled) {
  const ExpressionStep* const steps = compiled.steps;
  const ExpressionStep* const last = steps + compiled.step_count - 1;
  const bool compares = last->op == ExpressionOp::kCompareSingles;
  const ExpressionStep* const end = compares ? last : last + 1;
  bool failed = false;
  const NoteFailure fail(failed);
  Single top = LoadSingle(variables, steps[0]);
  for (const ExpressionStep* step = steps + 1; step < end; ++step) {
    const Single right = LoadSingle(variables, *step);
    switch (step->op) {
      case ExpressionOp::kAddSingles:
        top = SingleAdd(top, right, fail);
        break;
      case ExpressionOp::kMultiplySingles:
        top = SingleMultiply(top, right, fail);
        break;
      default:  // kDivideSingles
        top = SingleDivide(top, right, fail);
        break;
    }
  }
  if (failed) [[unlikely]]
    return Number{kNotRun, 0};
  if (compares) {
    return ApplySingles<ExpressionOp::kCompareSingles>(last->count, top,
                                                       LoadSingle(variables, *last), fail);
  }
  return Number::Of(top);
}

// `value` converted to the type of the variable it is stored in.
[[gnu::always_inline]] inline Number StoredValue(Number value, TypeCode type, NoteFailure fail) {
  if (value.type == type) return value;
  if (value.type == TypeCode::kInteger && type == TypeCode::kSingle) {
    return Number::Of(SingleFromInteger(value.AsInteger()));
  }
  return ConvertNumber(value, type, fail);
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
      memory.StoreCopyIn(element_block, element_offset, area.ValueBytes(compiled.target_type),
                         ValueArea::SizeOf(compiled.target_type));
    }
  } else if (compiled.assignment) {
    if (bytes != nullptr && compiled.target <= 0xFFF8) {
      StoreValue(bytes + compiled.target, stored);
    } else {
      ValueArea area;
      area.Write(stored);
      memory.StoreCopyIn(variables.segment(), compiled.target,
                         area.ValueBytes(compiled.target_type),
                         ValueArea::SizeOf(compiled.target_type));
    }
  }
  if (bytes != nullptr) {
    WritePrefix(bytes + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  } else {
    memory.StoreCopyIn(variables.segment(), vs::kNameLetter, compiled.name_image,
                       compiled.name_bytes);
  }
  if (compiled.sets_lookup_mode) variables.SetByte(vs::kLookupMode, compiled.lookup_mode);
  if (compiled.any_element) {
    variables.SetByte(vs::kArraysUsed, 1);
    variables.SetWord(vs::kSubscriptCount, compiled.subscript_count);
  }
}

constexpr Number kFailed{kNotRun, 0};

// What an element form leaves in the segment beside the name buffer and the lookup mode: the
// arrays-used flag and the subscript count.
[[gnu::always_inline]] inline void WriteElementLookup(uint8_t* variables,
                                                      const CompiledExpression& compiled) {
  variables[vs::kArraysUsed] = 1;
  SegmentView::StoreWord(variables + vs::kSubscriptCount, compiled.subscript_count);
}

// WriteInSegment, and for a form that reads an element the element lookup's bytes.
[[gnu::always_inline]] inline void WriteLookupsInSegment(uint8_t* variables,
                                                         const CompiledExpression& compiled,
                                                         Number stored) {
  WriteInSegment(variables, compiled, stored);
  if (compiled.any_element) [[unlikely]]
    WriteElementLookup(variables, compiled);
}

// The end of a run over the segment in the image whose value is stored into a variable of
// another type: the conversion (when it fails, the form gives up) and the writes. Out of line,
// so that the runners storing a value of the variable's own type call nothing.
[[gnu::noinline]] Number ConvertAndWriteInSegment(uint8_t* variables,
                                                  const CompiledExpression& compiled, Number result,
                                                  bool write_lookups) {
  bool failed = false;
  const Number stored = StoredValue(result, compiled.target_type, NoteFailure(failed));
  if (failed) [[unlikely]]
    return kFailed;
  if (write_lookups) WriteLookupsInSegment(variables, compiled, stored);
  return result;
}

// The end of every run over the segment in the image that found its value.
[[gnu::always_inline]] inline Number FinishInSegment(uint8_t* variables,
                                                     const CompiledExpression& compiled,
                                                     Number result, bool write_lookups) {
  if (compiled.assignment && result.type != compiled.target_type) [[unlikely]] {
    return ConvertAndWriteInSegment(variables, compiled, result, write_lookups);
  }
  if (write_lookups) WriteLookupsInSegment(variables, compiled, result);
  return result;
}

// A singles pair with the segment in the image, for the callers that do not run it inline.
[[gnu::noinline]] Number RunSinglesPairIn(uint8_t* variables, const CompiledExpression& compiled,
                                          bool write_lookups) {
  return RunSinglesPair(variables, compiled, write_lookups);
}

// A longer singles chain with the segment in the image.
[[gnu::noinline]] Number RunSinglesChainIn(uint8_t* variables, const CompiledExpression& compiled,
                                           bool write_lookups) {
  const Number result = RunSinglesChain(variables, compiled);
  if (result.type == kNotRun) [[unlikely]]
    return kFailed;
  return FinishInSegment(variables, compiled, result, write_lookups);
}

// A value of `type` straight from the host bytes at `at`.
[[gnu::always_inline]] inline Number LoadValue(const uint8_t* at, TypeCode type) {
  switch (type) {
    case TypeCode::kInteger: {
      uint16_t bits;
      std::memcpy(&bits, at, sizeof bits);
      return Number::Of(static_cast<int16_t>(bits));
    }
    case TypeCode::kSingle: {
      uint32_t bits;
      std::memcpy(&bits, at, sizeof bits);
      return Number::Of(Single{bits});
    }
    default: {
      uint64_t bits;
      std::memcpy(&bits, at, sizeof bits);
      return Number::Of(Double{bits});
    }
  }
}

// The operand a step names, straight from the segment bytes (the forms run this way read their
// variables below FFF9h), as ValueReader::Fetch gives it.
[[gnu::always_inline]] inline Number FetchIn(const uint8_t* variables, const ExpressionStep& step) {
  Number value = step.operand == ExpressionOperand::kConstant
                     ? step.value
                     : LoadValue(variables + step.offset, step.value.type);
  if (step.negated) [[unlikely]] {
    value = value.type == TypeCode::kSingle
                ? Number::Of(Single{value.AsSingle().bits ^ Single::kSignBit})
                : NumberNegate(value);
  }
  return value;
}

// One binary operation, out of line: the runner around it then saves only what lives across
// the call.
[[gnu::noinline]] Number CombineOutOfLine(const ExpressionStep& step, Number left, Number right,
                                          NoteFailure fail) {
  return Combine(step, left, right, fail);
}

// One push, alone or followed by one operation with an operand of its own or by a function
// (A=B, K^2, LOG(K)), with the segment in the image: a runner for each shape, so that each
// keeps only what lives across its one call.
template <ExpressionShape kShape>
[[gnu::noinline]] Number RunShortFormIn(uint8_t* variables, const CompiledExpression& compiled,
                                        bool write_lookups) {
  const ExpressionStep* const steps = compiled.steps;
  bool failed = false;
  const NoteFailure fail(failed);
  Number result = FetchIn(variables, steps[0]);
  if constexpr (kShape == ExpressionShape::kOperation) {
    result = Combine(steps[1], result, FetchIn(variables, steps[1]), fail);
  } else if constexpr (kShape == ExpressionShape::kFunction) {
    result = ApplyFunction(steps[1].count, result, fail);
  }
  if (failed) [[unlikely]]
    return kFailed;
  return FinishInSegment(variables, compiled, result, write_lookups);
}

// An assignment of one operand to an element by one operand (F(I)=1, M(L)=A), with the
// variable segment in the image. The quick way (kQuickElementStore) calls nothing, so that it
// keeps everything in scratch registers; an element outside the image goes the general way.
template <bool kQuick>
[[gnu::noinline]] Number RunElementStoreIn(Memory& memory, uint8_t* variables,
                                           const CompiledExpression& compiled, bool write_lookups) {
  // A subscript list clears the DIM flag for its subscripts and sets it back as 0 or 1.
  if (variables[vs::kDimFlag] != 0) return kFailed;
  const TypeCode type = compiled.target_type;
  bool failed = false;
  const NoteFailure fail(failed);
  Number result;
  int16_t subscript;
  if constexpr (kQuick) {
    // Neither operand is negated and the subscript is an integer or a single.
    const ExpressionStep& index = compiled.steps[0];
    const Number value = index.operand == ExpressionOperand::kConstant
                             ? index.value
                             : LoadValue(variables + index.offset, index.value.type);
    subscript = value.type == TypeCode::kInteger ? value.AsInteger()
                                                 : IntegerFromSingle(value.AsSingle(), fail);
    const ExpressionStep& operand = compiled.steps[2];
    result = operand.operand == ExpressionOperand::kConstant
                 ? operand.value
                 : LoadValue(variables + operand.offset, operand.value.type);
  } else {
    subscript = ToInteger(FetchIn(variables, compiled.steps[0]), fail);
    result = FetchIn(variables, compiled.steps[2]);
  }
  uint16_t block = 0;
  uint16_t offset = 0;
  if (failed || !ElementPlaceIn(variables, compiled.target, subscript, ValueArea::SizeOf(type),
                                block, offset)) {
    return kFailed;
  }
  Number stored;
  if constexpr (kQuick) {
    stored = result.type == type ? result : Number::Of(SingleFromInteger(result.AsInteger()));
  } else {
    stored = result.type == type ? result : StoredValue(result, type, fail);
    if (failed) [[unlikely]]
      return kFailed;
  }
  if (!write_lookups) return result;
  uint8_t* const data = memory.SegmentBase(block);
  if (data != nullptr && offset <= 0xFFF8) [[likely]] {
    StoreValue(data + offset, stored);
  } else if constexpr (kQuick) {
    // Nothing is written yet.
    return RunElementStoreIn<false>(memory, variables, compiled, write_lookups);
  } else {
    ValueArea area;
    area.Write(stored);
    memory.StoreCopyIn(block, offset, area.ValueBytes(type), ValueArea::SizeOf(type));
  }
  // The element's store is made; the rest is what the lookups leave.
  WritePrefix(variables + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  if (compiled.sets_lookup_mode) variables[vs::kLookupMode] = compiled.lookup_mode;
  WriteElementLookup(variables, compiled);
  return result;
}

// An element by one operand, alone or followed by one operation with an operand of its own
// (F(I), F(I)=0), with the variable segment in the image. The quick way (kQuickElementRead)
// calls nothing but the end of a run that stores its value converted.
template <bool kQuick>
[[gnu::noinline]] Number RunElementReadIn(Memory& memory, uint8_t* variables,
                                          const CompiledExpression& compiled, bool write_lookups) {
  if (variables[vs::kDimFlag] != 0) return kFailed;
  const ExpressionStep* const steps = compiled.steps;
  const TypeCode type = steps[2].value.type;
  bool failed = false;
  const NoteFailure fail(failed);
  int16_t subscript;
  if constexpr (kQuick) {
    const Number index = steps[0].operand == ExpressionOperand::kConstant
                             ? steps[0].value
                             : LoadValue(variables + steps[0].offset, steps[0].value.type);
    subscript = index.type == TypeCode::kInteger ? index.AsInteger()
                                                 : IntegerFromSingle(index.AsSingle(), fail);
  } else {
    subscript = ToInteger(FetchIn(variables, steps[0]), fail);
  }
  uint16_t block = 0;
  uint16_t offset = 0;
  if (failed || !ElementPlaceIn(variables, steps[2].offset, subscript, static_cast<uint16_t>(type),
                                block, offset)) {
    return kFailed;
  }
  const uint8_t* const data = memory.SegmentBase(block);
  Number result;
  if constexpr (kQuick) {
    // An element outside the image goes the general way; nothing is written yet.
    if (data == nullptr || offset > 0xFFF8) [[unlikely]] {
      return RunElementReadIn<false>(memory, variables, compiled, write_lookups);
    }
    result = LoadValue(data + offset, type);
    if (compiled.step_count == 4) {
      const Single element = result.AsSingle();
      const Single right = LoadSingle(variables, steps[3]);
      result =
          steps[3].op == ExpressionOp::kAddSingles
              ? ApplySingles<ExpressionOp::kAddSingles>(steps[3].count, element, right, fail)
              : ApplySingles<ExpressionOp::kCompareSingles>(steps[3].count, element, right, fail);
    }
  } else {
    result = data != nullptr && offset <= 0xFFF8
                 ? LoadValue(data + offset, type)
                 : ReadValue(SegmentView(memory, block), offset, type);
    if (compiled.step_count == 4) {
      result = CombineOutOfLine(steps[3], result, FetchIn(variables, steps[3]), fail);
    }
  }
  if (failed) [[unlikely]]
    return kFailed;
  return FinishInSegment(variables, compiled, result, write_lookups);
}

// The general run over the segment view: the value, then the stores and the lookup bytes once
// every step succeeded. With `kStrings` the steps hold string functions, whose copies are made
// with the lookup bytes.
template <bool kStrings>
[[gnu::always_inline]] inline Number RunGeneral(Interpreter& interpreter,
                                                const CompiledExpression& compiled,
                                                bool write_lookups) {
  Memory& memory = interpreter.memory();
  SegmentView variables(memory, interpreter.work_area().VariableSegment());
  // A subscript list clears the DIM flag for its subscripts and sets it back as 0 or 1.
  if (compiled.any_element && variables.Byte(vs::kDimFlag) != 0) return kFailed;
  StringFunctionPlan strings;
  if (kStrings && !BeginStringFunctions(interpreter, strings)) return kFailed;
  // Overflow, division by zero, an illegal argument: the evaluator meets it again itself.
  bool failed = false;
  const NoteFailure fail(failed);
  ValueStack under;
  int depth = 0;
  const Number result =
      kStrings ? RunSteps<true>(memory, variables, compiled, under.values, depth, &strings, fail)
               : RunShape(memory, variables, compiled, under.values, depth, fail);
  if (failed || result.type == kNotRun) return kFailed;
  uint16_t element_block = 0;
  uint16_t element_offset = 0;
  const uint8_t dimensions = compiled.target_dimensions;
  if (dimensions != 0 &&
      !ElementOffset(variables, compiled.target, dimensions, under.values + depth - dimensions,
                     ValueArea::SizeOf(compiled.target_type), element_block, element_offset)) {
    return kFailed;
  }
  Number stored;
  if (compiled.assignment) {
    stored = StoredValue(result, compiled.target_type, fail);
    if (failed) [[unlikely]]
      return kFailed;
  }
  if (write_lookups) {
    if (kStrings) PerformStringCopies(strings);
    WriteResults(memory, variables, compiled, stored, element_block, element_offset);
  }
  return result;
}

// String functions run apart, so that the numeric forms keep their registers.
[[gnu::noinline]] Number RunWithStringFunctions(Interpreter& interpreter,
                                                const CompiledExpression& compiled,
                                                bool write_lookups) {
  return RunGeneral<true>(interpreter, compiled, write_lookups);
}

// Every form but a singles chain over the segment in the image and a constant. Out of line, so
// that the short forms save no more registers than they use.
[[gnu::noinline]] Number RunInSegment(Interpreter& interpreter, const CompiledExpression& compiled,
                                      bool write_lookups) {
  if (compiled.string_steps) return RunWithStringFunctions(interpreter, compiled, write_lookups);
  return RunGeneral<false>(interpreter, compiled, write_lookups);
}

}  // namespace

Number RunCompiledIn(Interpreter& interpreter, uint8_t* variables,
                     const CompiledExpression& compiled, bool write_lookups) {
  switch (compiled.shape) {
    case ExpressionShape::kConstant:
      // A constant reads nothing and writes nothing.
      return compiled.steps[0].value;
    case ExpressionShape::kSinglesPair:
      return RunSinglesPairIn(variables, compiled, write_lookups);
    case ExpressionShape::kSingles:
      return RunSinglesChainIn(variables, compiled, write_lookups);
    case ExpressionShape::kOperand:
      return RunShortFormIn<ExpressionShape::kOperand>(variables, compiled, write_lookups);
    case ExpressionShape::kOperation:
      return RunShortFormIn<ExpressionShape::kOperation>(variables, compiled, write_lookups);
    case ExpressionShape::kFunction:
      return RunShortFormIn<ExpressionShape::kFunction>(variables, compiled, write_lookups);
    case ExpressionShape::kSingleFunction:
      return RunSingleFunction(variables, compiled, write_lookups);
    case ExpressionShape::kSinglePower:
      return RunSinglePower(variables, compiled, write_lookups);
    case ExpressionShape::kQuickElementStore:
      return RunElementStoreIn<true>(interpreter.memory(), variables, compiled, write_lookups);
    case ExpressionShape::kElementStore:
      return RunElementStoreIn<false>(interpreter.memory(), variables, compiled, write_lookups);
    case ExpressionShape::kQuickElementRead:
      return RunElementReadIn<true>(interpreter.memory(), variables, compiled, write_lookups);
    case ExpressionShape::kElementRead:
      return RunElementReadIn<false>(interpreter.memory(), variables, compiled, write_lookups);
    default:
      return RunInSegment(interpreter, compiled, write_lookups);
  }
}

Number RunQuickElementStoreIn(Memory& memory, uint8_t* variables,
                              const CompiledExpression& compiled) {
  return RunElementStoreIn<true>(memory, variables, compiled, true);
}

Number RunQuickElementReadIn(Memory& memory, uint8_t* variables,
                             const CompiledExpression& compiled) {
  return RunElementReadIn<true>(memory, variables, compiled, true);
}

Number RunSinglesIn(uint8_t* variables, const CompiledExpression& compiled) {
  return RunSinglesChainIn(variables, compiled, true);
}

Number RunCompiledExpression(Interpreter& interpreter, const CompiledExpression& compiled,
                             bool write_lookups) {
  if (interpreter.stack().pointer() < memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    return kFailed;
  }
  if (uint8_t* const variables =
          interpreter.memory().SegmentBase(interpreter.work_area().VariableSegment())) [[likely]] {
    return RunCompiledIn(interpreter, variables, compiled, write_lookups);
  }
  if (compiled.shape == ExpressionShape::kConstant) return compiled.steps[0].value;
  return RunInSegment(interpreter, compiled, write_lookups);
}

}  // namespace basic
