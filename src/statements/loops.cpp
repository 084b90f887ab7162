// FOR, NEXT, WHILE and WEND: loop frames on the ControlStack, the forward scans that find the
// matching NEXT or WEND, and the step and termination test of a FOR loop.
#include <cstdint>

#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "numeric/single_arithmetic.h"
#include "platform/segment_view.h"
#include "statements/control_stack.h"
#include "statements/frame_words.h"
#include "statements/loop_frames.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace loop_frames {
namespace {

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

// A simple integer or single-precision variable at the TextPointer (created if needed).
VariableRef LookupLoopVariable(Interpreter& interpreter) {
  interpreter.text().SkipBlanks();
  const VariableRef ref = interpreter.variables().FindOrCreate();
  CheckLoopVariable(ref);
  return ref;
}

// The FOR frame for the statement ending at `body`, with what every run sets in it: the type,
// the step's sign, the step and the limit. A re-executed FOR takes over its old frame
// (dropping everything above it), any other pushes a new one, written in one pass.
uint16_t PlaceForFrame(Interpreter& interpreter, uint16_t body, uint16_t variable, TypeCode type,
                       bool negative_step, uint32_t step, uint32_t limit) {
  ControlStack control(interpreter);
  MachineStack& stack = interpreter.stack();
  uint16_t frame = control.FindLoopByPosition(body);
  const bool reused = frame != 0 && control.FrameWord(frame, cs::kKind) == cs::kForKind;
  const uint16_t link = control.LoopTop();
  // No room test of its own: the start, limit and step were just evaluated at this stack
  // level, and each evaluation demands 60 bytes above the floor, more than the frame takes.
  if (!reused) frame = static_cast<uint16_t>(stack.pointer() - cs::kForFrameBytes);
  stack.set_pointer(frame);
  const uint16_t line = interpreter.work_area().CurrentLine();
  WithRecordWords(stack.view(), frame, cs::kForFrameBytes, [&](auto words) {
    if (!reused) {
      words.SetWord(cs::kLink, link);
      words.SetWord(cs::kKind, cs::kForKind);
      words.SetWord(cs::kPosition, body);
      words.SetWord(cs::kLine, line);
      words.SetWord(cs::kForVariable, variable);
    }
    static_assert(cs::kForStepSign == cs::kForType + 1);
    words.SetWord(cs::kForType,
                  static_cast<uint16_t>(static_cast<uint8_t>(type) | (negative_step ? 1 : 0) << 8));
    words.SetLong(cs::kForStep, step);
    words.SetLong(cs::kForLimit, limit);
  });
  control.SetLoopTop(frame);
  return frame;
}

// The start value, read back from the variable, tested without a step: true when the loop
// runs zero times.
bool StartPassedLimit(Interpreter& interpreter, uint16_t variable, TypeCode type,
                      bool negative_step, uint32_t limit) {
  const bool integer = type == TypeCode::kInteger;
  const SegmentView variables(interpreter.memory(), interpreter.work_area().VariableSegment());
  const uint32_t start = WithRecordWords(variables, variable, 4, [&](const auto& words) {
    return integer ? uint32_t{words.Word(0)} : words.Long(0);
  });
  return PassedLimit(integer, negative_step, start, limit);
}

// One bound: its value evaluated and converted, and where its text begins and ends.
uint32_t ReadBound(Interpreter& interpreter, TypeCode type, ForBounds& bounds, int index) {
  TextScanner& text = interpreter.text();
  bounds.from[index] = text.position();
  bounds.last = interpreter.evaluator().EvaluateNumber();
  bounds.to[index] = text.position();
  bounds.count = index + 1;
  return LoopValueBits(bounds.last, type);
}

}  // namespace

uint32_t GeneralSingleSum(uint32_t value, uint32_t step) {
  return SingleAdd(Single{value}, Single{step}).bits;
}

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

void CheckLoopVariable(const VariableRef& ref) {
  if (ref.is_array_element()) Raise(ErrorCode::kSyntaxError);
  const TypeCode type = ref.value_type();
  if (type != TypeCode::kInteger && type != TypeCode::kSingle) Raise(ErrorCode::kTypeMismatch);
}

ForBounds ReadForBounds(Interpreter& interpreter, uint16_t offset, TypeCode type) {
  TextScanner& text = interpreter.text();
  ForBounds bounds;
  text.Expect('=');
  bounds.start = ReadBound(interpreter, type, bounds, 0);
  WriteLoopVariable(interpreter, offset, type, bounds.start);
  text.Expect(token::kTo);
  bounds.limit = ReadBound(interpreter, type, bounds, 1);
  bounds.step = type == TypeCode::kInteger ? 1 : kSingleOneBits;
  if (text.Accept(token::kStep)) bounds.step = ReadBound(interpreter, type, bounds, 2);
  text.RequireEndOfStatement();
  bounds.body = text.position();
  return bounds;
}

void EnterLoop(Interpreter& interpreter, uint16_t offset, TypeCode type, uint16_t body,
               uint32_t step, uint32_t limit, uint16_t next_line, uint16_t after_next) {
  const bool negative_step =
      type == TypeCode::kInteger ? static_cast<int16_t>(step) < 0 : Single{step}.negative();
  const uint16_t frame = PlaceForFrame(interpreter, body, offset, type, negative_step, step, limit);
  if (!StartPassedLimit(interpreter, offset, type, negative_step, limit)) return;
  ControlStack(interpreter).DropLoop(frame);
  interpreter.work_area().SetCurrentLine(next_line);
  TextScanner& text = interpreter.text();
  text.set_position(after_next);
  if (text.Accept(',')) RunNext(interpreter, true);
}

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

void RunWhile(Interpreter& interpreter, uint16_t condition, const ScanMatch& wend) {
  WorkArea& work_area = interpreter.work_area();
  MachineStack& stack = interpreter.stack();
  if (!wend.found) Raise(ErrorCode::kWhileWithoutWend);

  // The condition is evaluated before the frame is placed, so that a condition that fails
  // leaves no loop frame behind that the statement level has already given up.
  const bool holds = interpreter.evaluator().EvaluateCondition();
  ControlStack control(interpreter);
  uint16_t frame = control.FindLoopByPosition(condition);
  const bool reused = frame != 0 && control.FrameWord(frame, cs::kKind) == cs::kWhileKind;
  if (!holds) {
    if (reused) control.DropLoop(frame);
    work_area.SetCurrentLine(wend.line);
    interpreter.execution().ContinueAtStatement(wend.position);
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

}  // namespace loop_frames

namespace lf = loop_frames;
namespace cs = control_stack;

// FOR: the matching NEXT is found first, then the loop variable, the bounds and the variable
// the NEXT names, which must be the same.
void ForStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const ScanMatch next = MatchScan(interpreter, text.position(), line, token::kFor, token::kNext);
  if (!next.found) Raise(ErrorCode::kForWithoutNext);
  const VariableRef ref = lf::LookupLoopVariable(interpreter);
  const TypeCode type = ref.value_type();
  const lf::ForBounds bounds = lf::ReadForBounds(interpreter, ref.offset, type);
  const uint16_t after_next =
      lf::AfterNextVariable(interpreter, next.position, ref.offset, bounds.body,
                            [&] { return interpreter.variables().FindOrCreate(); });
  lf::EnterLoop(interpreter, ref.offset, type, bounds.body, bounds.step, bounds.limit, next.line,
                after_next);
}

void NextStatement(Interpreter& interpreter) { lf::RunNext(interpreter, false); }

void WhileStatement(Interpreter& interpreter) {
  const uint16_t condition = interpreter.text().position();
  lf::RunWhile(interpreter, condition,
               MatchScan(interpreter, condition, interpreter.work_area().CurrentLine(),
                         token::kWhile, token::kWend));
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
  if (interpreter.evaluator().EvaluateCondition()) return;
  control.DropLoop(frame);
  work_area.SetCurrentLine(wend_line);
  interpreter.execution().ContinueAtStatement(after_wend);
}

}  // namespace basic
