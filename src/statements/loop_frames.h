// The pieces of FOR, NEXT and WHILE that every way of running them shares: the loop variable's
// checks, the FOR's bounds, the frame and the start's test, the step and termination test on
// the frame and value words, the NEXT's frame search, and WHILE from its scan on.
#pragma once

#include <cstdint>

#include "core/interpreter.h"
#include "core/match_scan.h"
#include "errors/basic_error.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/number.h"
#include "numeric/single_arithmetic.h"
#include "numeric/whole_increment.h"
#include "statements/control_stack.h"
#include "statements/loop_step.h"

namespace basic {

namespace loop_frames {

namespace cs = control_stack;

// A start, limit or step as the FOR keeps it, converted to the loop variable's type: an
// integer in the low word (the high one 0), a single in both words.
// Inline, as are the integer and single conversions it takes: a FOR of constants runs it twice.
inline uint32_t LoopValueBits(Number value, TypeCode type) {
  if (type == TypeCode::kInteger) return static_cast<uint16_t>(ToInteger(value));
  if (value.type == TypeCode::kSingle) return value.AsSingle().bits;
  if (value.type == TypeCode::kInteger) return SingleFromInteger(value.AsInteger()).bits;
  return ToSingle(value).bits;
}

// The termination test: equal goes on; otherwise a positive step ends past the limit upwards,
// a negative one past it downwards.
inline bool PassedLimit(bool integer, bool negative_step, uint32_t value, uint32_t limit) {
  int order;
  if (integer) {
    const int16_t v = static_cast<int16_t>(value);
    const int16_t l = static_cast<int16_t>(limit);
    order = v < l ? -1 : v > l;
  } else {
    order = SingleCompare(Single{value}, Single{limit});
  }
  if (order == 0) return false;
  return negative_step ? order < 0 : order > 0;
}

// Any other single step: the bit-level add, out of line so that NEXT's round keeps few registers.
[[gnu::noinline]] uint32_t GeneralSingleSum(uint32_t value, uint32_t step);

// Adds the step to the loop variable and tests it; true when the loop ends. An integer sum
// that leaves 16 bits stores 32767 and ends the loop without a test. The limit and the sign
// are read after the variable is written, as a poked frame may share bytes with it.
// `before_general_add` runs just before the general single add, the one part that can raise
// (an overflow), so that a caller can leave the state an error sees for that case alone.
template <typename FrameWords, typename ValueWords, typename BeforeGeneralAdd>
[[gnu::always_inline]] inline bool StepEndsIn(FrameWords frame, ValueWords value,
                                              BeforeGeneralAdd before_general_add) {
  uint32_t sum_bits;
  const bool integer = static_cast<TypeCode>(frame.Byte(cs::kForType)) == TypeCode::kInteger;
  if (integer) {
    const int32_t sum = int32_t{static_cast<int16_t>(value.Word(0))} +
                        static_cast<int16_t>(frame.Word(cs::kForStep));
    if (sum < INT16_MIN || sum > INT16_MAX) {
      value.SetWord(0, 32767);
      return true;
    }
    sum_bits = static_cast<uint16_t>(sum);
    value.SetWord(0, static_cast<uint16_t>(sum_bits));
  } else {
    const uint32_t old_bits = value.Long(0);
    const uint32_t step_bits = frame.Long(cs::kForStep);
    // The usual loop counts whole numbers up by 1: the exact sum, and a plain unsigned test.
    if (step_bits == kSingleOneBits && IncrementWholeSingle(old_bits, sum_bits)) [[likely]] {
      value.SetLong(0, sum_bits);
      return PassedLimitFromPositive(sum_bits, frame.Long(cs::kForLimit),
                                     frame.Byte(cs::kForStepSign) != 0);
    }
    before_general_add();
    sum_bits = GeneralSingleSum(old_bits, step_bits);
    value.SetLong(0, sum_bits);
  }
  return PassedLimit(integer, frame.Byte(cs::kForStepSign) != 0, sum_bits,
                     frame.Long(cs::kForLimit));
}

// What a NEXT does after its step: go on at the FOR's line and loop body, or end the loop.
struct StepResult {
  bool ends;
  uint16_t line;      // of the FOR, while the loop goes on
  uint16_t position;  // of its loop body
};

// The step, and where a loop that goes on continues, read from the same frame words (the
// words come after the variable's store, as a poked frame may share bytes with it).
template <typename FrameWords, typename ValueWords>
[[gnu::always_inline]] inline StepResult StepIn(FrameWords frame, ValueWords value) {
  if (StepEndsIn(frame, value, [] {})) return {true, 0, 0};
  return {false, frame.Word(cs::kLine), frame.Word(cs::kPosition)};
}

// The loop variable a FOR or NEXT found must be a simple integer or single: the frame keeps
// only an offset in the VariableSegment, which an array element is not in.
void CheckLoopVariable(const VariableRef& ref);

// A FOR's bounds from the '=' on, the TextPointer after the loop variable's name: the start
// (stored into the variable at `offset` as soon as it is known), the limit and the step, each
// converted to `type`, and the statement's end.
struct ForBounds {
  uint32_t start = 0;
  uint32_t limit = 0;
  uint32_t step = 0;
  uint16_t body = 0;  // the TextPointer at the statement's end
  Number last;        // the value of the last bound evaluated, as the Accumulator holds it
  // Where each bound's text begins and ends.
  int count = 0;  // the bounds read: 2, or 3 with a step
  uint16_t from[3] = {};
  uint16_t to[3] = {};
};
ForBounds ReadForBounds(Interpreter& interpreter, uint16_t offset, TypeCode type);

// Stores a start value into the loop variable at `offset`, in one access for a single.
void WriteLoopVariable(Interpreter& interpreter, uint16_t offset, TypeCode type, uint32_t bits);

// The variable a FOR's matching NEXT names, looked up by `find` at `next_position`, must be
// the FOR's own (at `offset`): the error belongs to the FOR. Returns the TextPointer after
// that name, or `next_position` when the NEXT names none, and leaves the TextPointer at `body`.
template <typename Find>
uint16_t AfterNextVariable(Interpreter& interpreter, uint16_t next_position, uint16_t offset,
                           uint16_t body, Find find) {
  TextScanner& text = interpreter.text();
  uint16_t after_next = next_position;
  text.set_position(next_position);
  if (Variables::IsLetter(text.Peek())) {
    const VariableRef at_next = find();
    if (at_next.is_array_element() || at_next.offset != offset) Raise(ErrorCode::kNextWithoutFor);
    after_next = text.position();
  }
  text.set_position(body);
  return after_next;
}

// The FOR from its bounds on, the TextPointer at the statement's end (`body`): the frame, the
// start's test and, for a loop that runs zero times, the move past the matching NEXT (on
// `next_line`, the TextPointer `after_next` after it and any variable it names).
void EnterLoop(Interpreter& interpreter, uint16_t offset, TypeCode type, uint16_t body,
               uint32_t step, uint32_t limit, uint16_t next_line, uint16_t after_next);

// NEXT from its lookup on; `variable_required` after a comma of the variable list.
void RunNext(Interpreter& interpreter, bool variable_required);

// WHILE from the scan for its WEND on (`condition` the TextPointer after the WHILE token).
void RunWhile(Interpreter& interpreter, uint16_t condition, const ScanMatch& wend);

}  // namespace loop_frames
}  // namespace basic
