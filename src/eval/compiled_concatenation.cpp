// Running a compiled concatenation in two passes: the first finds every length, argument and
// place without writing (any failure gives the concatenation back to the evaluator); the
// second makes the writes the evaluator makes, in its order.
#include "eval/compiled_concatenation.h"

#include "core/interpreter.h"
#include "eval/compiled_expression.h"
#include "eval/expression_cache.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "platform/memory_map.h"
#include "statements/string_space.h"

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

// The writes the first pass found, in their order.
struct Plan {
  TemporaryWrite writes[CompiledConcatenation::kMaxSteps];
  int write_count = 0;
  NumberText texts[CompiledConcatenation::kMaxNumberTexts];
  int text_count = 0;
};

// An argument that EvaluateByte takes: an integer 0..255 after the rounding; false where the
// conversion would raise or the value lies outside.
bool ByteOf(Number value, uint8_t& byte) {
  if (value.type == TypeCode::kSingle && value.AsSingle().exponent() > kByteSizedExponent) {
    return false;
  }
  if (value.type == TypeCode::kDouble &&
      static_cast<uint8_t>(value.AsDouble().bits >> 56) > kByteSizedExponent) {
    return false;
  }
  const int16_t integer = ToInteger(value);
  if (integer < 0 || integer > 255) return false;
  byte = static_cast<uint8_t>(integer);
  return true;
}

// A concatenation open in the first pass: where it began and how long it is so far; inside a
// substring function also the function's output slot.
struct Level {
  uint16_t slot = 0;
  uint16_t start = 0;
  uint16_t total = 0;
};

class Planner {
 public:
  Planner(Interpreter& interpreter, ExpressionCache& numeric, Plan& plan,
          ConcatenationResult& result)
      : interpreter_(interpreter),
        memory_(interpreter.memory()),
        numeric_(numeric),
        plan_(plan),
        result_(result),
        generation_(interpreter.variables().LookupGeneration()),
        segment_(interpreter.work_area().VariableSegment()),
        text_segment_(interpreter.work_area().segment()) {}

  bool Run(const CompiledConcatenation& compiled, uint16_t top) {
    const VariableSegmentHeader h(memory_, segment_);
    limit_ = h.Limit();
    top_ = top;
    if (!RoomIsSound(h)) return false;
    Level levels[CompiledConcatenation::kMaxSlots + 1];
    int depth = 0;
    levels[0].start = top_;
    for (int i = 0; i < compiled.step_count; ++i) {
      const ConcatenationStep& step = compiled.steps[i];
      uint16_t length = 0;
      switch (step.op) {
        case ConcatenationOp::kLiteral:
          length = step.length;
          if (!Write(TemporaryWrite::Kind::kCopy, length, length,
                     Memory::Linear(text_segment_, step.at))) {
            return false;
          }
          break;
        case ConcatenationOp::kVariable: {
          const StringDescriptor::Fields fields =
              StringDescriptor(memory_, segment_, step.at).Read();
          length = fields.length;
          const uint16_t source = fields.location == 0 ? segment_ : text_segment_;
          if (!Write(TemporaryWrite::Kind::kCopy, length, length,
                     Memory::Linear(source, fields.text))) {
            return false;
          }
          break;
        }
        case ConcatenationOp::kCharacter: {
          uint8_t code = 0;
          if (!Byte(step.at, code) || !Write(TemporaryWrite::Kind::kByte, 1, 1, code)) return false;
          length = 1;
          break;
        }
        case ConcatenationOp::kNumberText: {
          Number value;
          if (!Argument(step.at, value)) return false;
          NumberText& text = plan_.texts[plan_.text_count];
          text = FormatNumber(value, SignBlank::kOn);
          length = text.length;
          if (!Write(TemporaryWrite::Kind::kText, kFullReservation, length,
                     static_cast<uint32_t>(plan_.text_count++))) {
            return false;
          }
          break;
        }
        case ConcatenationOp::kOpenSlot:
          if (uint32_t{top_} + kFullReservation > limit_) return false;
          levels[++depth] = Level{top_, static_cast<uint16_t>(top_ + kFullReservation), 0};
          top_ = levels[depth].start;
          continue;
        default: {
          const Level level = levels[depth--];
          if (!Substring(step, level, length)) return false;
          break;
        }
      }
      levels[depth].total = static_cast<uint16_t>(levels[depth].total + length);
      if (levels[depth].total > kLongestString) return false;
    }
    result_.string = StringResult{levels[0].total, levels[0].start, segment_};
    return true;
  }

 private:
  // The temporary strings go only where the evaluator's own would: between the end of the
  // variables and the limit, in a segment that lies whole in the image above the program text.
  // Nothing the planning reads (descriptors, variables, the text) is then written before it is
  // read; other layouts, which only a POKE makes, are left to the evaluator.
  bool RoomIsSound(const VariableSegmentHeader& h) const {
    if (memory_.SegmentBase(segment_) == nullptr) return false;
    const uint16_t variable_end = h.VariableEnd();
    if (variable_end < vs::kVariableArea || top_ < variable_end) return false;
    const WorkArea& work_area = interpreter_.work_area();
    return Memory::Linear(segment_, 0) >=
           uint32_t{text_segment_} * 16 + work_area.TextEnd();
  }

  // Reserves `reserve` bytes at the top (no compaction: false when they are not free) and
  // notes a write of `length` bytes there; the top moves past them.
  bool Write(TemporaryWrite::Kind kind, uint16_t reserve, uint16_t length, uint32_t from) {
    if (uint32_t{top_} + reserve > limit_) return false;
    plan_.writes[plan_.write_count++] =
        TemporaryWrite{kind, static_cast<uint8_t>(length), top_, from};
    top_ = static_cast<uint16_t>(top_ + length);
    return true;
  }

  // The value of the numeric expression at `position` as its compiled form gives it.
  bool Argument(uint16_t position, Number& value) {
    ExpressionCache::Slot& slot = numeric_.SlotFor(position);
    if (!slot.Holds(position, generation_, segment_) || !slot.compiled) return false;
    value = RunCompiledExpression(interpreter_, slot.expression, false);
    if (value.type == kNotRun) return false;
    result_.any_number = true;
    result_.last_number = value;
    return true;
  }
  bool Byte(uint16_t position, uint8_t& byte) {
    Number value;
    if (!Argument(position, value) || !ByteOf(value, byte)) return false;
    result_.last_number = Number::Of(static_cast<int16_t>(byte));
    return true;
  }

  // LEFT$, RIGHT$ or MID$ of the concatenation `level` just read: the chosen bytes move down
  // into its output slot, where the top comes back to.
  bool Substring(const ConcatenationStep& step, const Level& level, uint16_t& length) {
    uint8_t n = 0;
    if (!Byte(step.at, n)) return false;
    const uint16_t argument_length = level.total;
    uint16_t from = 0;
    if (step.op == ConcatenationOp::kMid) {
      uint8_t m = 255;
      if (n == 0 || (step.count != 0 && !Byte(step.count, m))) return false;
      if (n > argument_length) {
        length = 0;
      } else {
        const uint16_t rest = static_cast<uint16_t>(argument_length - n + 1);
        length = m < rest ? m : rest;
        from = static_cast<uint16_t>(n - 1);
      }
    } else {
      length = n < argument_length ? n : argument_length;
      if (step.op == ConcatenationOp::kRight) from = static_cast<uint16_t>(argument_length - length);
    }
    if (length != 0) {
      plan_.writes[plan_.write_count++] =
          TemporaryWrite{TemporaryWrite::Kind::kMove, static_cast<uint8_t>(length), level.slot,
                         static_cast<uint32_t>(level.start + from)};
    }
    top_ = static_cast<uint16_t>(level.slot + length);
    return true;
  }

  Interpreter& interpreter_;
  Memory& memory_;
  ExpressionCache& numeric_;
  Plan& plan_;
  ConcatenationResult& result_;
  uint32_t generation_;
  uint16_t segment_;
  uint16_t text_segment_;
  uint16_t limit_ = 0;
  uint16_t top_ = 0;
};

void Perform(Memory& memory, uint16_t segment, const Plan& plan) {
  for (int i = 0; i < plan.write_count; ++i) {
    const TemporaryWrite& write = plan.writes[i];
    switch (write.kind) {
      case TemporaryWrite::Kind::kCopy:
        CopyStringBytes(memory, write.from, segment, write.to, write.length);
        break;
      case TemporaryWrite::Kind::kByte:
        memory.Write8(segment, write.to, static_cast<uint8_t>(write.from));
        break;
      case TemporaryWrite::Kind::kText:
        memory.CopyIn(segment, write.to, plan.texts[write.from].bytes.data(), write.length);
        break;
      case TemporaryWrite::Kind::kMove:
        memory.Move(segment, write.to, static_cast<uint16_t>(write.from), write.length);
        break;
    }
  }
}

bool MakePlan(Interpreter& interpreter, ExpressionCache& numeric,
              const CompiledConcatenation& compiled, uint16_t top, Plan& plan,
              ConcatenationResult& result) {
  if (interpreter.stack().pointer() < memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    return false;
  }
  // A FIELD variable refuses the assignment: the lookup raises there.
  if (compiled.assignment &&
      interpreter.memory().Read8(interpreter.work_area().VariableSegment(),
                                 static_cast<uint16_t>(compiled.target + 1)) != 0) {
    return false;
  }
  result = ConcatenationResult{};
  return Planner(interpreter, numeric, plan, result).Run(compiled, top);
}

}  // namespace

bool RunCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                              const CompiledConcatenation& compiled, ConcatenationResult& result) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  VariableSegmentHeader h(memory, segment);
  const uint16_t top = h.TemporaryTop();
  Plan plan;
  if (!MakePlan(interpreter, numeric, compiled, top, plan, result)) return false;
  Perform(memory, segment, plan);
  memory.CopyIn(segment, vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  if (compiled.any_lookup) h.SetByte(vs::kLookupMode, compiled.lookup_mode);
  // An evaluation puts the top back where it began; a bare concatenation leaves it past the
  // string.
  if (!compiled.evaluation) h.SetTemporaryTop(static_cast<uint16_t>(top + result.string.length));
  return true;
}

bool CheckCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                                const CompiledConcatenation& compiled, uint16_t top,
                                ConcatenationResult& result) {
  Plan plan;
  return MakePlan(interpreter, numeric, compiled, top, plan, result);
}

}  // namespace basic
