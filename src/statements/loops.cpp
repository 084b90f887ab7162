// FOR, NEXT, WHILE and WEND: loop frames on the ControlStack, the forward scans that find the
// matching NEXT or WEND, and the step and termination test of a FOR loop.
#include <cstdint>

#include "core/engine.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"
#include "platform/segment_view.h"
#include "program/tokens.h"
#include "statements/control_stack.h"
#include "statements/frame_words.h"
#include "statements/loop_step.h"
#include "statements/match_scan.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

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

// Adds the step to the loop variable and tests it; true when the loop ends. An integer sum
// that leaves 16 bits stores 32767 and ends the loop without a test. The limit and the sign
// are read after the variable is written, as a poked frame may share bytes with it.
template <typename FrameWords, typename ValueWords>
[[gnu::always_inline]] inline bool StepEndsIn(FrameWords frame, ValueWords value) {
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
      const int order = ComparePositiveSingle(sum_bits, frame.Long(cs::kForLimit));
      if (order == 0) return false;
      return frame.Byte(cs::kForStepSign) != 0 ? order < 0 : order > 0;
    }
    sum_bits = SingleAdd(Single{old_bits}, Single{step_bits}).bits;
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
// Inline: NEXT's quick round is mostly this.
template <typename FrameWords, typename ValueWords>
[[gnu::always_inline]] inline StepResult StepIn(FrameWords frame, ValueWords value) {
  if (StepEndsIn(frame, value)) return {true, 0, 0};
  return {false, frame.Word(cs::kLine), frame.Word(cs::kPosition)};
}

StepResult Step(Interpreter& interpreter, uint16_t frame) {
  const SegmentView& frames = interpreter.stack().view();
  const SegmentView variables(interpreter.memory(), interpreter.work_area().VariableSegment());
  const uint16_t offset = WithRecordWords(frames, frame, cs::kForFrameBytes, [](const auto& words) {
    return words.Word(cs::kForVariable);
  });
  return WithRecordWords(frames, frame, cs::kForFrameBytes, [&](auto frame_words) {
    return WithRecordWords(variables, offset, 4,
                           [&](auto value_words) { return StepIn(frame_words, value_words); });
  });
}

void RunNext(Interpreter& interpreter, bool variable_required);

// Leaves the lookup-mode byte and the name buffer in the VariableSegment at `variables` as a
// lookup in create mode of a simple variable leaves them: letter index, type byte and name
// length, then the name bytes, which the entry at `entry` holds as the lookup read them from
// the text. Inline: it is most of NEXT's round.
[[gnu::always_inline]] inline void WriteLookupName(uint8_t letter_index, uint8_t type,
                                                   uint8_t length, uint16_t entry,
                                                   uint8_t* variables) {
  namespace vs = variable_segment;
  RawWords buffer{variables};
  buffer.SetByte(vs::kLookupMode, vs::kLookupCreate);
  buffer.SetWord(vs::kNameLetter, letter_index);
  buffer.SetWord(vs::kNameType, static_cast<uint16_t>(type | length << 8));
  for (uint16_t i = 0; i < length; ++i) {
    buffer.SetByte(static_cast<uint16_t>(vs::kNameBytes + i),
                   buffer.Byte(static_cast<uint16_t>(entry + 2 + i)));
  }
}

// The name length of the simple variable `ref` (its value follows the name bytes).
uint8_t NameLength(const VariableRef& ref) {
  return static_cast<uint8_t>(ref.offset - ref.entry - 2);
}

// FindOrCreate for the name at the TextPointer, answered by its remembered lookup when that
// knows an integer or single there. Inline: a FOR runs it twice.
[[gnu::always_inline]] inline VariableRef FindOrCreateLoopVariable(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const WorkArea& work_area = interpreter.work_area();
  const uint16_t segment = work_area.VariableSegment();
  uint8_t* const variables = interpreter.memory().SegmentBase(segment);
  if (variables != nullptr) {
    uint16_t end = 0;
    const uint16_t at = text.position();
    const VariableRef ref = interpreter.variables().RememberedSimple(at, end);
    const TypeCode type = ref.value_type();
    if (ref.exists() && (type == TypeCode::kInteger || type == TypeCode::kSingle)) {
      WriteLookupName(static_cast<uint8_t>(work_area.Byte(at) - 'A'), ref.type, NameLength(ref),
                      ref.entry, variables);
      text.set_position(end);
      return ref;
    }
  }
  return interpreter.variables().FindOrCreate();
}

// A simple integer or single-precision variable at the TextPointer (created if needed).
VariableRef LookupLoopVariable(Interpreter& interpreter) {
  interpreter.text().SkipBlanks();
  const VariableRef ref = FindOrCreateLoopVariable(interpreter);
  // The frame keeps only an offset in the VariableSegment, which an array element is not in.
  if (ref.is_array_element()) Raise(ErrorCode::kSyntaxError);
  const TypeCode type = ref.value_type();
  if (type != TypeCode::kInteger && type != TypeCode::kSingle) Raise(ErrorCode::kTypeMismatch);
  return ref;
}

// The first round of a NEXT at `position` (or one whose site was forgotten): the name after it
// through its remembered lookup, which must find the frame's variable at `offset`, or no name
// at all; the site is remembered for the next rounds. False when the general path must look.
bool FirstNextRound(Interpreter& interpreter, uint16_t position, uint16_t offset,
                    uint8_t* variables, uint32_t generation, uint16_t& end) {
  const WorkArea& work_area = interpreter.work_area();
  uint16_t at = position;
  while (work_area.Byte(at) == ' ') ++at;
  const uint8_t byte = work_area.Byte(at);
  NextSites::Site site;
  site.generation = generation;
  site.position = position;
  end = at;
  if (Variables::IsLetter(byte)) {
    // The frame's variable is an integer or single, so a lookup that finds its value needs no
    // type test; any other answer goes the general way, which looks the name up itself.
    const VariableRef ref = interpreter.variables().RememberedSimple(at, end);
    if (!ref.exists() || ref.offset != offset) return false;
    site.offset = offset;
    site.entry = ref.entry;
    site.letter = static_cast<uint8_t>(byte - 'A');
    site.type = ref.type;
    site.length = NameLength(ref);
    WriteLookupName(site.letter, site.type, site.length, site.entry, variables);
  } else if (byte == token::kElse && work_area.IfFlag()) {
    return true;  // ends the statement only while the IF flag is set: not remembered
  } else if (byte != ':' && byte != token::kEndOfLine) {
    return false;
  }
  site.end = end;
  if (position >= work_area.TextStart() && position < work_area.TextEnd()) {
    interpreter.engine().next_sites().Remember(site);
  }
  return true;
}

// NEXT's usual round straight on the segment bytes: the innermost loop frame is a FOR frame
// that this NEXT names (no variable, or one whose lookup is remembered), and the frame and the
// variable's value lie inside the image away from the segments' ends. False when the round
// needs the general path (which starts with the same lookup, so nothing differs).
bool QuickNext(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  TextScanner& text = interpreter.text();
  MachineStack& stack = interpreter.stack();
  const uint16_t top = work_area.Word(work_area::kLoopTop);
  uint8_t* const frames = stack.view().bytes();
  if (top == 0 || top > 0xFFFF - cs::kForFrameBytes || frames == nullptr) return false;
  const RawWords frame{frames + top};
  if (frame.Word(cs::kKind) != cs::kForKind) return false;
  const uint16_t offset = frame.Word(cs::kForVariable);
  uint8_t* const variables = interpreter.memory().SegmentBase(work_area.VariableSegment());
  if (variables == nullptr || offset > 0xFFFF - 4) return false;

  const uint16_t position = text.position();
  const uint32_t generation = interpreter.variables().LookupGeneration();
  uint16_t end;
  if (const NextSites::Site* site = interpreter.engine().next_sites().Find(position, generation))
      [[likely]] {
    if (site->entry != 0) {
      if (site->offset != offset) return false;
      WriteLookupName(site->letter, site->type, site->length, site->entry, variables);
    }
    end = site->end;
  } else if (!FirstNextRound(interpreter, position, offset, variables, generation, end)) {
    return false;
  }
  stack.set_pointer(top);
  text.set_position(end);
  const StepResult step = StepIn(frame, RawWords{variables + offset});
  if (!step.ends) {
    work_area.SetCurrentLine(step.line);
    text.set_position(step.position);
    return true;
  }
  ControlStack(interpreter).DropLoop(top);
  if (text.Accept(',')) RunNext(interpreter, true);
  return true;
}

// NEXT from its lookup on; `variable_required` after a comma of the variable list.
void RunNext(Interpreter& interpreter, bool variable_required) {
  TextScanner& text = interpreter.text();
  ControlStack control(interpreter);
  for (;;) {
    uint16_t frame;
    if (!variable_required && text.AtEndOfStatement()) {
      frame = control.FindLoopByKind(cs::kForKind);
    } else {
      const VariableRef ref = LookupLoopVariable(interpreter);
      frame = control.FindLoopByKind(cs::kForKind);
      while (control.FrameWord(frame, cs::kForVariable) != ref.offset) {
        control.DropLoop(frame);
        frame = control.FindLoopByKind(cs::kForKind);
      }
    }
    const StepResult step = Step(interpreter, frame);
    if (!step.ends) {
      interpreter.work_area().SetCurrentLine(step.line);
      text.set_position(step.position);
      return;
    }
    control.DropLoop(frame);
    if (!text.Accept(',')) return;
    variable_required = true;
  }
}

// The FOR frame for the statement ending at `body`: a re-executed FOR takes over its old frame
// (dropping everything above it), any other pushes a new one.
uint16_t PlaceForFrame(Interpreter& interpreter, uint16_t body, const VariableRef& variable) {
  ControlStack control(interpreter);
  MachineStack& stack = interpreter.stack();
  uint16_t frame = control.FindLoopByPosition(body);
  if (frame != 0 && control.FrameWord(frame, cs::kKind) == cs::kForKind) {
    stack.set_pointer(frame);
  } else {
    // No room test of its own: the start, limit and step were just evaluated at this stack
    // level, and each evaluation demands 60 bytes above the floor, more than the frame takes.
    frame = static_cast<uint16_t>(stack.pointer() - cs::kForFrameBytes);
    stack.set_pointer(frame);
    const uint16_t link = control.LoopTop();
    const uint16_t line = interpreter.work_area().CurrentLine();
    WithRecordWords(stack.view(), frame, cs::kForFrameBytes, [&](auto words) {
      words.SetWord(cs::kLink, link);
      words.SetWord(cs::kKind, cs::kForKind);
      words.SetWord(cs::kPosition, body);
      words.SetWord(cs::kLine, line);
      words.SetWord(cs::kForVariable, variable.offset);
    });
  }
  control.SetLoopTop(frame);
  return frame;
}

// What every run of a FOR sets in its frame: the type, the step's sign, the step and the limit.
// Then the start value, read back from the variable, is tested without a step: true when the
// loop runs zero times.
bool SetUpLoop(Interpreter& interpreter, uint16_t frame, TypeCode type, uint16_t variable,
               uint32_t step, uint32_t limit) {
  const bool integer = type == TypeCode::kInteger;
  const bool negative_step = integer ? static_cast<int16_t>(step) < 0 : Single{step}.negative();
  WithRecordWords(interpreter.stack().view(), frame, cs::kForFrameBytes, [&](auto words) {
    static_assert(cs::kForStepSign == cs::kForType + 1);
    words.SetWord(cs::kForType,
                  static_cast<uint16_t>(static_cast<uint8_t>(type) | (negative_step ? 1 : 0) << 8));
    words.SetLong(cs::kForStep, step);
    words.SetLong(cs::kForLimit, limit);
  });
  const SegmentView variables(interpreter.memory(), interpreter.work_area().VariableSegment());
  const uint32_t start = WithRecordWords(variables, variable, 4, [&](const auto& words) {
    return integer ? uint32_t{words.Word(0)} : words.Long(0);
  });
  return PassedLimit(integer, negative_step, start, limit);
}

// Stores a start value into the loop variable, in one access for a single.
void WriteLoopVariable(Interpreter& interpreter, uint16_t variable, TypeCode type, uint32_t bits) {
  const SegmentView variables(interpreter.memory(), interpreter.work_area().VariableSegment());
  WithRecordWords(variables, variable, 4, [&](auto words) {
    if (type == TypeCode::kInteger) {
      words.SetWord(0, static_cast<uint16_t>(bits));
    } else {
      words.SetLong(0, bits);
    }
  });
}

}  // namespace

void ForStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  Evaluator& evaluator = interpreter.evaluator();
  const ScanMatch next = LoopMatchScan(interpreter, text.position(), work_area.CurrentLine(),
                                       token::kFor, token::kNext);
  if (!next.found) Raise(ErrorCode::kForWithoutNext);

  const VariableRef ref = LookupLoopVariable(interpreter);
  const TypeCode type = ref.value_type();
  text.Expect('=');
  WriteLoopVariable(interpreter, ref.offset, type, LoopValueBits(evaluator.EvaluateNumber(), type));
  text.Expect(token::kTo);
  const uint32_t limit = LoopValueBits(evaluator.EvaluateNumber(), type);
  uint32_t step = type == TypeCode::kInteger ? 1 : kSingleOneBits;
  if (text.Accept(token::kStep)) step = LoopValueBits(evaluator.EvaluateNumber(), type);
  text.RequireEndOfStatement();
  const uint16_t body = text.position();

  // A variable at the matching NEXT must be this loop's; the error belongs to the FOR.
  text.set_position(next.position);
  uint16_t after_next = next.position;
  if (Variables::IsLetter(text.Peek())) {
    const VariableRef at_next = FindOrCreateLoopVariable(interpreter);
    if (at_next.is_array_element() || at_next.offset != ref.offset) {
      Raise(ErrorCode::kNextWithoutFor);
    }
    after_next = text.position();
  }
  text.set_position(body);

  const uint16_t frame = PlaceForFrame(interpreter, body, ref);
  if (!SetUpLoop(interpreter, frame, type, ref.offset, step, limit)) return;
  ControlStack(interpreter).DropLoop(frame);
  work_area.SetCurrentLine(next.line);
  text.set_position(after_next);
  if (text.Accept(',')) RunNext(interpreter, true);
}

void NextStatement(Interpreter& interpreter) {
  if (!QuickNext(interpreter)) RunNext(interpreter, false);
}

void WhileStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  MachineStack& stack = interpreter.stack();
  const uint16_t condition = text.position();
  const ScanMatch wend =
      LoopMatchScan(interpreter, condition, work_area.CurrentLine(), token::kWhile, token::kWend);
  if (!wend.found) Raise(ErrorCode::kWhileWithoutWend);

  // The condition is evaluated before the frame is placed, so that a condition that fails
  // leaves no loop frame behind that the statement level has already given up.
  const bool holds = !interpreter.evaluator().EvaluateNumber().IsZero();
  ControlStack control(interpreter);
  uint16_t frame = control.FindLoopByPosition(condition);
  const bool reused = frame != 0 && control.FrameWord(frame, cs::kKind) == cs::kWhileKind;
  if (!holds) {
    if (reused) control.DropLoop(frame);
    work_area.SetCurrentLine(wend.line);
    interpreter.engine().ContinueAtStatement(wend.position);
    return;
  }
  if (reused) {
    stack.set_pointer(frame);
  } else {
    // No room test of its own: the condition just evaluated at this level demanded 60 bytes
    // above the floor, more than the frame takes.
    frame = static_cast<uint16_t>(stack.pointer() - cs::kWhileFrameBytes);
    stack.set_pointer(frame);
    control.SetFrameWord(frame, cs::kLink, control.LoopTop());
    control.SetFrameWord(frame, cs::kKind, cs::kWhileKind);
    control.SetFrameWord(frame, cs::kPosition, condition);
    control.SetFrameWord(frame, cs::kLine, work_area.CurrentLine());
  }
  control.SetLoopTop(frame);
}

void WendStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  ControlStack control(interpreter);
  const uint16_t frame = control.FindLoopByKind(cs::kWhileKind);
  const uint16_t wend_line = work_area.CurrentLine();
  const uint16_t after_wend = text.position();

  work_area.SetCurrentLine(control.FrameWord(frame, cs::kLine));
  text.set_position(control.FrameWord(frame, cs::kPosition));
  if (!interpreter.evaluator().EvaluateNumber().IsZero()) return;
  control.DropLoop(frame);
  work_area.SetCurrentLine(wend_line);
  interpreter.engine().ContinueAtStatement(after_wend);
}

}  // namespace basic
