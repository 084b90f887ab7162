// Running a compiled concatenation in two passes: the first finds every length, argument and
// place without writing (any failure gives the concatenation back to the evaluator); the
// second makes the writes the evaluator makes, in its order.
#include "accel/compiled_concatenation.h"

#include <cstring>

#include "accel/compiled_expression.h"
#include "accel/compiled_singles.h"
#include "accel/expression_cache.h"
#include "core/interpreter.h"
#include "eval/short_copy.h"
#include "eval/string_space.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/failure.h"
#include "numeric/format_number.h"
#include "platform/memory_map.h"

namespace basic {

namespace {

namespace vs = variable_segment;

constexpr uint16_t kFullReservation = 255;  // what STR$ and an output slot reserve
constexpr uint16_t kLongestString = 255;
// Exponent bytes up to this one hold magnitudes below 256: rounding them to an integer cannot
// overflow.
constexpr uint8_t kByteSizedExponent = 0x88;

// One write into the temporary area.
struct TemporaryWrite {
  enum class Kind : uint8_t {
    kCopy,  // `length` bytes from the linear address `from`
    kByte,  // the byte `from`
    kText,  // number text `from` of the plan
    kMove,  // `length` bytes from offset `from` of the variable segment (overlapping)
  };
  Kind kind;
  uint8_t length;
  uint16_t to;
  uint32_t from;
};

// A single that EvaluateByte takes: 0..255 after the rounding; false where the conversion
// would raise or the value lies outside.
[[gnu::always_inline]] inline bool ByteOfSingle(Single value, uint8_t& byte) {
  if (value.exponent() > kByteSizedExponent) return false;
  const int16_t integer = IntegerFromSingle(value);
  if (integer < 0 || integer > 255) return false;
  byte = static_cast<uint8_t>(integer);
  return true;
}

// The same for any number.
[[gnu::always_inline]] inline bool ByteOf(Number value, uint8_t& byte) {
  int16_t integer;
  if (value.type == TypeCode::kInteger) {
    integer = value.AsInteger();
  } else if (value.type == TypeCode::kSingle) {
    return ByteOfSingle(value.AsSingle(), byte);
  } else {
    if (static_cast<uint8_t>(value.AsDouble().bits >> 56) > kByteSizedExponent) return false;
    integer = ToInteger(value);
  }
  if (integer < 0 || integer > 255) return false;
  byte = static_cast<uint8_t>(integer);
  return true;
}

// A concatenation open in the first pass: where it began and how long it is so far; inside a
// substring function also the function's output slot.
struct Level {
  uint16_t slot;
  uint16_t start;
  uint16_t total;
};

// What the first pass reads besides the steps.
struct Context {
  Interpreter& interpreter;
  ExpressionCache& numeric;
  const uint8_t* variables;  // the variable segment, whole in the image
  uint16_t segment;
  uint32_t generation;
};

// A numeric argument's value, as the evaluator would find it; false to give up.
[[gnu::always_inline]] inline bool ArgumentValue(const Context& context,
                                                 const ConcatenationArgument& argument,
                                                 Number& value) {
  switch (argument.kind) {
    case ConcatenationArgument::Kind::kConstant:
      value = argument.value;
      return true;
    case ConcatenationArgument::Kind::kVariable: {
      const uint8_t* const bytes = context.variables + argument.at;
      uint64_t bits = 0;
      std::memcpy(&bits, bytes, ValueArea::SizeOf(argument.value.type));
      value = Number{argument.value.type, bits};
      return true;
    }
    default: {
      const ExpressionCache::Slot& slot = context.numeric.SlotFor(argument.at);
      if (!slot.Holds(argument.at, context.generation) || !slot.compiled ||
          slot.expression.assignment) {
        return false;
      }
      value = RunCompiledExpression(context.interpreter, slot.expression, false);
      return value.type != kNotRun;
    }
  }
}

// The first pass: the writes in their order into `writes` (and the STR$ texts into `texts`);
// their number, or -1 to give up. `top` and `limit` bound the temporary area.
int PlanWrites(const Context& context, const CompiledConcatenation& compiled, uint16_t top,
               uint16_t limit, TemporaryWrite* writes, NumberText* texts,
               ConcatenationResult& result) {
  const uint16_t text_segment = context.interpreter.work_area().segment();
  Level levels[CompiledConcatenation::kMaxSlots + 1];
  int depth = 0;
  levels[0] = Level{0, top, 0};
  int count = 0;
  int number_texts = 0;
  // Reserves `reserve` bytes at the top (no compaction: false when they are not free) and
  // notes a write of `length` bytes there; the top moves past them.
  auto write = [&](TemporaryWrite::Kind kind, uint16_t reserve, uint16_t length, uint32_t from) {
    if (uint32_t{top} + reserve > limit) return false;
    writes[count++] = TemporaryWrite{kind, static_cast<uint8_t>(length), top, from};
    top = static_cast<uint16_t>(top + length);
    return true;
  };
  auto number = [&](uint16_t index, Number& value) {
    if (!ArgumentValue(context, compiled.arguments[index], value)) return false;
    result.any_number = true;
    result.last_number = value;
    return true;
  };
  auto byte = [&](uint16_t index, uint8_t& out) {
    Number value;
    if (!number(index, value) || !ByteOf(value, out)) return false;
    result.last_number = Number::Of(static_cast<int16_t>(out));
    return true;
  };
  for (int i = 0; i < compiled.step_count; ++i) {
    const ConcatenationStep& step = compiled.steps[i];
    uint16_t length = 0;
    switch (step.op) {
      case ConcatenationOp::kLiteral:
        length = step.length;
        if (!write(TemporaryWrite::Kind::kCopy, length, length,
                   Memory::Linear(text_segment, step.at))) {
          return -1;
        }
        break;
      case ConcatenationOp::kVariable: {
        // A descriptor at the very end of the segment wraps: left to the evaluator.
        if (step.at > 0xFFFC) return -1;
        const uint8_t* const descriptor = context.variables + step.at;
        length = descriptor[0];
        const uint16_t source = descriptor[1] == 0 ? context.segment : text_segment;
        if (!write(TemporaryWrite::Kind::kCopy, length, length,
                   Memory::Linear(source, SegmentView::LoadWord(descriptor + 2)))) {
          return -1;
        }
        break;
      }
      case ConcatenationOp::kCharacter: {
        uint8_t code = 0;
        if (!byte(step.at, code) || !write(TemporaryWrite::Kind::kByte, 1, 1, code)) return -1;
        length = 1;
        break;
      }
      case ConcatenationOp::kNumberText: {
        Number value;
        if (!number(step.at, value)) return -1;
        texts[number_texts] = FormatNumber(value, SignBlank::kOn);
        length = texts[number_texts].length;
        if (!write(TemporaryWrite::Kind::kText, kFullReservation, length,
                   static_cast<uint32_t>(number_texts++))) {
          return -1;
        }
        break;
      }
      case ConcatenationOp::kOpenSlot:
        if (uint32_t{top} + kFullReservation > limit) return -1;
        levels[++depth] = Level{top, static_cast<uint16_t>(top + kFullReservation), 0};
        top = levels[depth].start;
        continue;
      default: {
        // LEFT$, RIGHT$ or MID$ of the concatenation just read: the chosen bytes move down
        // into its output slot, where the top comes back to.
        const Level level = levels[depth--];
        uint8_t n = 0;
        if (!byte(step.at, n)) return -1;
        uint16_t from = 0;
        if (step.op == ConcatenationOp::kMid) {
          uint8_t m = 255;
          if (n == 0 || (step.length != 0 && !byte(step.count, m))) return -1;
          if (n <= level.total) {
            const uint16_t rest = static_cast<uint16_t>(level.total - n + 1);
            length = m < rest ? m : rest;
            from = static_cast<uint16_t>(n - 1);
          }
        } else {
          length = n < level.total ? n : level.total;
          if (step.op == ConcatenationOp::kRight)
            from = static_cast<uint16_t>(level.total - length);
        }
        if (length != 0) {
          writes[count++] =
              TemporaryWrite{TemporaryWrite::Kind::kMove, static_cast<uint8_t>(length), level.slot,
                             static_cast<uint32_t>(level.start + from)};
        }
        top = static_cast<uint16_t>(level.slot + length);
        break;
      }
    }
    levels[depth].total = static_cast<uint16_t>(levels[depth].total + length);
    if (levels[depth].total > kLongestString) return -1;
  }
  result.string = StringResult{levels[0].total, levels[0].start, context.segment};
  return count;
}

// The first pass of a flat concatenation: each operand's length and source (a linear address,
// or the character of a CHR$) into `lengths` and `sources`; the total length, or -1 to give up.
[[gnu::always_inline]] inline int PlanFlat(const Context& context,
                                           const CompiledConcatenation& compiled, uint16_t top,
                                           uint16_t limit, uint8_t* lengths, uint32_t* sources,
                                           ConcatenationResult& result) {
  const uint16_t text_segment = context.interpreter.work_area().segment();
  uint16_t total = 0;
  for (int i = 0; i < compiled.step_count; ++i) {
    const ConcatenationStep& step = compiled.steps[i];
    switch (step.op) {
      case ConcatenationOp::kLiteral:
        lengths[i] = step.length;
        sources[i] = Memory::Linear(text_segment, step.at);
        break;
      case ConcatenationOp::kVariable: {
        if (step.at > 0xFFFC) return -1;
        const uint8_t* const descriptor = context.variables + step.at;
        lengths[i] = descriptor[0];
        sources[i] = Memory::Linear(descriptor[1] == 0 ? context.segment : text_segment,
                                    SegmentView::LoadWord(descriptor + 2));
        break;
      }
      default: {  // kCharacter
        Number value;
        uint8_t code = 0;
        if (!ArgumentValue(context, compiled.arguments[step.at], value) || !ByteOf(value, code)) {
          return -1;
        }
        result.any_number = true;
        result.last_number = Number::Of(static_cast<int16_t>(code));
        lengths[i] = 1;
        sources[i] = code;
        break;
      }
    }
    total = static_cast<uint16_t>(total + lengths[i]);
  }
  // Each operand reserves its own length where the one before it ended, so the last
  // reservation reaches furthest; any prefix above 255 leaves the total above it too.
  if (total > kLongestString || uint32_t{top} + total > limit) return -1;
  result.string = StringResult{total, top, context.segment};
  return total;
}

// The second pass of a flat concatenation.
[[gnu::always_inline]] inline void PerformFlat(Memory& memory,
                                               const CompiledConcatenation& compiled,
                                               uint16_t segment, uint8_t* variables, uint16_t top,
                                               const uint8_t* lengths, const uint32_t* sources) {
  size_t available = 0;
  const uint8_t* const image = memory.Span(0, &available);
  const uint32_t base = uint32_t{segment} << 4;
  for (int i = 0; i < compiled.step_count; ++i) {
    const uint8_t length = lengths[i];
    const uint32_t from = sources[i];
    if (compiled.steps[i].op == ConcatenationOp::kCharacter) {
      variables[top] = static_cast<uint8_t>(from);
    } else {
      const uint32_t to = base + top;
      if (from + length <= Memory::kSize && (from + length <= to || to + length <= from)) {
        CopyShortBytes(variables + top, image + from, length);
      } else {
        CopyStringBytes(memory, from, segment, top, length);
      }
    }
    top = static_cast<uint16_t>(top + length);
  }
}

// The temporary strings go only where the evaluator's own would: between the end of the
// variables and the limit, in a segment that lies whole in the image above the program text.
// Nothing the first pass reads (descriptors, variables, the text) is then written before it is
// read; other layouts, which only a POKE makes, are left to the evaluator. Also the stack room
// and, for an assignment, a variable that is not a FIELD one (its lookup raises there).
// With `kKnownTarget` the form is an assignment whose descriptor lies whole in the segment,
// as the compiler made sure for the append runner.
template <bool kKnownTarget = false>
[[gnu::always_inline]] inline bool MayRun(Interpreter& interpreter,
                                          const CompiledConcatenation& compiled,
                                          const uint8_t* variables, uint16_t segment,
                                          uint16_t top) {
  if (interpreter.stack().pointer() < memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    return false;
  }
  if constexpr (kKnownTarget) {
    if (variables[compiled.target + 1] != 0) return false;
  } else if (compiled.assignment &&
             (compiled.target > 0xFFFE || variables[compiled.target + 1] != 0)) {
    return false;
  }
  const uint16_t variable_end = SegmentView::LoadWord(variables + vs::kVariableEnd);
  if (variable_end < vs::kVariableArea || top < variable_end) return false;
  const WorkArea& work_area = interpreter.work_area();
  return uint32_t{segment} * 16 >= uint32_t{work_area.segment()} * 16 + work_area.TextEnd();
}

// The second pass. A copy that neither overlaps nor wraps at the end of the image, the usual
// case, is one block copy; the others go byte by byte as the evaluator's copies do.
void Perform(Memory& memory, uint16_t segment, uint8_t* variables, const TemporaryWrite* writes,
             int count, const NumberText* texts) {
  size_t available = 0;
  const uint8_t* const image = memory.Span(0, &available);
  const uint32_t base = uint32_t{segment} << 4;
  for (int i = 0; i < count; ++i) {
    const TemporaryWrite& write = writes[i];
    switch (write.kind) {
      case TemporaryWrite::Kind::kCopy: {
        const uint32_t to = base + write.to;
        if (write.from + write.length <= Memory::kSize &&
            (write.from + write.length <= to || to + write.length <= write.from)) {
          CopyShortBytes(variables + write.to, image + write.from, write.length);
        } else {
          CopyStringBytes(memory, write.from, segment, write.to, write.length);
        }
        break;
      }
      case TemporaryWrite::Kind::kByte:
        variables[write.to] = static_cast<uint8_t>(write.from);
        break;
      case TemporaryWrite::Kind::kText:
        std::memcpy(variables + write.to, texts[write.from].bytes.data(), write.length);
        break;
      case TemporaryWrite::Kind::kMove:
        memory.StoreMove(segment, write.to, static_cast<uint16_t>(write.from), write.length);
        break;
    }
  }
}

// The writes and texts of one run, left uninitialised: each is written before it is read.
union Plan {
  Plan() {}
  struct {
    TemporaryWrite writes[CompiledConcatenation::kMaxSteps];
    NumberText texts[CompiledConcatenation::kMaxNumberTexts];
  };
};

// The assignment's store: the usual case on the host bytes when `direct` (a descriptor whole in
// the segment, a value not empty) and the hole table has room, else the general store.
[[gnu::always_inline]] inline AssignmentRun StoreString(Interpreter& interpreter,
                                                        uint8_t* variables, uint16_t segment,
                                                        const CompiledConcatenation& compiled,
                                                        const StringResult& value, bool direct) {
  StringSpace& strings = interpreter.strings();
  if (direct && SegmentView::LoadWord(variables + vs::kHoleCount) < vs::kMaxHoles) {
    uint8_t* const descriptor = variables + compiled.target;
    if (strings.AssignDirect(variables, segment, descriptor, value)) {
      return AssignmentRun::kStored;
    }
    std::memset(descriptor, 0, StringDescriptor::kBytes);
    return AssignmentRun::kDidNotFit;
  }
  return strings.TryAssignString(strings.Descriptor(segment, compiled.target), value)
             ? AssignmentRun::kStored
             : AssignmentRun::kDidNotFit;
}

// The name buffer and lookup mode as the lookups leave them.
[[gnu::always_inline]] inline void WriteLookupBytes(const CompiledConcatenation& compiled,
                                                    uint8_t* variables) {
  // A one-letter name, the usual case, is four bytes: one store.
  if (compiled.name_bytes == 4) {
    std::memcpy(variables + vs::kNameLetter, compiled.name_image, 4);
  } else {
    std::memcpy(variables + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  }
  if (compiled.any_lookup) variables[vs::kLookupMode] = compiled.lookup_mode;
}

}  // namespace

bool RunCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                              const CompiledConcatenation& compiled, ConcatenationResult& result) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  uint8_t* const variables = memory.SegmentBase(segment);
  if (variables == nullptr) return false;
  const uint16_t top = SegmentView::LoadWord(variables + vs::kTemporaryTop);
  if (!MayRun(interpreter, compiled, variables, segment, top)) return false;
  const Context context{interpreter, numeric, variables, segment,
                        interpreter.memory().generation()};
  const uint16_t limit = SegmentView::LoadWord(variables + vs::kLimit);
  result.any_number = false;
  if (compiled.flat) {
    uint8_t lengths[CompiledConcatenation::kMaxSteps];
    uint32_t sources[CompiledConcatenation::kMaxSteps];
    if (PlanFlat(context, compiled, top, limit, lengths, sources, result) < 0) return false;
    PerformFlat(memory, compiled, segment, variables, top, lengths, sources);
  } else {
    Plan plan;
    const int count = PlanWrites(context, compiled, top, limit, plan.writes, plan.texts, result);
    if (count < 0) return false;
    Perform(memory, segment, variables, plan.writes, count, plan.texts);
  }
  WriteLookupBytes(compiled, variables);
  // An evaluation puts the top back where it began; a bare concatenation leaves it past the
  // string.
  if (!compiled.evaluation) {
    SegmentView::StoreWord(variables + vs::kTemporaryTop,
                           static_cast<uint16_t>(top + result.string.length));
  }
  return true;
}

AssignmentRun RunFlatStringAssignment(Interpreter& interpreter, ExpressionCache& numeric,
                                      const CompiledConcatenation& compiled,
                                      ConcatenationResult& result) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  uint8_t* const variables = memory.SegmentBase(segment);
  if (variables == nullptr) return AssignmentRun::kGaveUp;
  const uint16_t top = SegmentView::LoadWord(variables + vs::kTemporaryTop);
  if (!MayRun(interpreter, compiled, variables, segment, top)) return AssignmentRun::kGaveUp;
  const Context context{interpreter, numeric, variables, segment,
                        interpreter.memory().generation()};
  result.any_number = false;
  uint8_t lengths[CompiledConcatenation::kMaxSteps];
  uint32_t sources[CompiledConcatenation::kMaxSteps];
  if (PlanFlat(context, compiled, top, SegmentView::LoadWord(variables + vs::kLimit), lengths,
               sources, result) < 0) {
    return AssignmentRun::kGaveUp;
  }
  PerformFlat(memory, compiled, segment, variables, top, lengths, sources);
  WriteLookupBytes(compiled, variables);
  // An evaluation: the temporary top stays where it began, below the string.
  return StoreString(
      interpreter, variables, segment, compiled, result.string,
      compiled.target <= 0x10000 - StringDescriptor::kBytes && result.string.length != 0);
}

bool ConstantCharacter(Number value, uint8_t& code) { return ByteOf(value, code); }

// The character of a CHR$ argument taken as the compiler found it; false to give up.
[[gnu::always_inline]] inline bool CharacterOf(const CharacterSource& source,
                                               const uint8_t* variables, uint8_t& code) {
  switch (source.kind) {
    case CharacterSource::Kind::kConstant:
      code = source.code;
      return true;
    case CharacterSource::Kind::kVariable: {
      uint64_t bits = 0;
      std::memcpy(&bits, variables + source.at, ValueArea::SizeOf(source.type));
      return ByteOf(Number{source.type, bits}, code);
    }
    case CharacterSource::Kind::kWholeAdd: {
      int16_t whole = 0;
      if (SmallWholeNumber(LoadSingle(variables, source.right), whole)) {
        const int16_t sum = static_cast<int16_t>(source.addend + whole);
        if (sum < 0 || sum > 255) return false;
        code = static_cast<uint8_t>(sum);
        return true;
      }
      // A fraction or a larger value: the singles add below.
      [[fallthrough]];
    }
    default: {
      bool failed = false;
      const NoteFailure fail(failed);
      const Single left = LoadSingle(variables, source.left);
      const Single right = LoadSingle(variables, source.right);
      const Single value =
          (source.kind != CharacterSource::Kind::kSinglesMultiply
               ? ApplySingles<ExpressionOp::kAddSingles>(0, left, right, fail)
               : ApplySingles<ExpressionOp::kMultiplySingles>(0, left, right, fail))
              .AsSingle();
      // Overflow: the evaluator meets it itself.
      if (failed) [[unlikely]]
        return false;
      return ByteOfSingle(value, code);
    }
  }
}

AssignmentRun RunCharacterAppend(Interpreter& interpreter, const CompiledConcatenation& compiled,
                                 ConcatenationResult& result) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  uint8_t* const variables = memory.SegmentBase(segment);
  if (variables == nullptr) return AssignmentRun::kGaveUp;
  const uint16_t top = SegmentView::LoadWord(variables + vs::kTemporaryTop);
  if (!MayRun<true>(interpreter, compiled, variables, segment, top)) {
    return AssignmentRun::kGaveUp;
  }
  // The variable's string, then the character: the reads the first pass makes.
  const uint8_t* const source = variables + compiled.steps[0].at;
  const uint8_t length = source[0];
  const bool in_segment = source[1] == 0;
  const uint16_t text = SegmentView::LoadWord(source + 2);
  uint8_t code = 0;
  if (!CharacterOf(compiled.character, variables, code)) return AssignmentRun::kGaveUp;
  const uint16_t total = static_cast<uint16_t>(length + 1);
  if (total > kLongestString ||
      uint32_t{top} + total > SegmentView::LoadWord(variables + vs::kLimit)) {
    return AssignmentRun::kGaveUp;
  }
  result.any_number = true;
  result.last_number = Number::Of(static_cast<int16_t>(code));
  result.string = StringResult{total, top, segment};
  // The copies into the temporary area: a string of the same segment that neither wraps nor
  // overlaps the top, the usual case, straight within the segment's bytes.
  if (in_segment && uint32_t{text} + length <= 0x10000 &&
      (text + length <= top || top + length <= text)) {
    CopyShortBytes(variables + top, variables + text, length);
  } else {
    const uint32_t from =
        Memory::Linear(in_segment ? segment : interpreter.work_area().segment(), text);
    size_t available = 0;
    const uint8_t* const image = memory.Span(0, &available);
    const uint32_t to = (uint32_t{segment} << 4) + top;
    if (from + length <= Memory::kSize && (from + length <= to || to + length <= from)) {
      CopyShortBytes(variables + top, image + from, length);
    } else {
      CopyStringBytes(memory, from, segment, top, length);
    }
  }
  variables[top + length] = code;
  WriteLookupBytes(compiled, variables);
  // The store; the string is never empty and its descriptor checked when compiling.
  return StoreString(interpreter, variables, segment, compiled, result.string, true);
}

bool CheckCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                                const CompiledConcatenation& compiled, uint16_t top,
                                ConcatenationResult& result) {
  const uint16_t segment = interpreter.work_area().VariableSegment();
  const uint8_t* const variables = interpreter.memory().SegmentBase(segment);
  if (variables == nullptr || !MayRun(interpreter, compiled, variables, segment, top)) {
    return false;
  }
  const Context context{interpreter, numeric, variables, segment,
                        interpreter.memory().generation()};
  Plan plan;
  result.any_number = false;
  return PlanWrites(context, compiled, top, SegmentView::LoadWord(variables + vs::kLimit),
                    plan.writes, plan.texts, result) >= 0;
}

}  // namespace basic
