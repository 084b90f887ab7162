// FOR, NEXT, WHILE and WEND: loop frames on the ControlStack, the forward scans that find the
// matching NEXT or WEND, and the step and termination test of a FOR loop.
#include <cstdint>
#include <optional>

#include "accel/acceleration.h"
#include "accel/loop_match_scan.h"
#include "accel/next_round.h"
#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/program_line.h"
#include "core/statement_scan.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/grammar.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"
#include "platform/memory_map.h"
#include "platform/segment_view.h"
#include "statements/control_stack.h"
#include "statements/frame_words.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

namespace cs = control_stack;
using grammar::kEvaluationCheck;
using grammar::kEvaluationFrame;
using next_round::NameHead;
using next_round::NameLength;
using next_round::PassedLimit;
using next_round::QuickNext;
using next_round::StepIn;
using next_round::StepResult;
using next_round::WriteLookupName;

// A start, limit or step as the FOR keeps it, converted to the loop variable's type: an
// integer in the low word (the high one 0), a single in both words.
// Inline, as are the integer and single conversions it takes: a FOR of constants runs it twice.
inline uint32_t LoopValueBits(Number value, TypeCode type) {
  if (type == TypeCode::kInteger) return static_cast<uint16_t>(ToInteger(value));
  if (value.type == TypeCode::kSingle) return value.AsSingle().bits;
  if (value.type == TypeCode::kInteger) return SingleFromInteger(value.AsInteger()).bits;
  return ToSingle(value).bits;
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

// FindOrCreate for the name at the TextPointer, answered by its remembered lookup when that
// knows an integer or single there (`remembered` is then set). Inline: a FOR runs it twice.
[[gnu::always_inline]] inline VariableRef FindOrCreateLoopVariable(Interpreter& interpreter,
                                                                   bool& remembered) {
  TextScanner& text = interpreter.text();
  const WorkArea& work_area = interpreter.work_area();
  const uint16_t segment = work_area.VariableSegment();
  uint8_t* const variables = interpreter.memory().SegmentBase(segment);
  remembered = false;
  if (variables != nullptr) {
    uint16_t end = 0;
    const uint16_t at = text.position();
    const VariableRef ref = interpreter.variables().RememberedSimple(at, end);
    const TypeCode type = ref.value_type();
    if (ref.exists() && (type == TypeCode::kInteger || type == TypeCode::kSingle)) {
      const uint8_t length = NameLength(ref);
      WriteLookupName(NameHead(work_area.Byte(at), ref.type, length), ref.entry, variables);
      text.set_position(end);
      remembered = true;
      return ref;
    }
  }
  return interpreter.variables().FindOrCreate();
}

// A simple integer or single-precision variable at the TextPointer (created if needed);
// `remembered` tells that its remembered lookup answered.
VariableRef LookupLoopVariable(Interpreter& interpreter, bool& remembered) {
  interpreter.text().SkipBlanks();
  const VariableRef ref = FindOrCreateLoopVariable(interpreter, remembered);
  // The frame keeps only an offset in the VariableSegment, which an array element is not in.
  if (ref.is_array_element()) Raise(ErrorCode::kSyntaxError);
  const TypeCode type = ref.value_type();
  if (type != TypeCode::kInteger && type != TypeCode::kSingle) Raise(ErrorCode::kTypeMismatch);
  return ref;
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
      bool remembered;
      const VariableRef ref = LookupLoopVariable(interpreter, remembered);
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

// A FOR met for the first time (or whose site was forgotten): the scan for its matching NEXT
// and the loop variable's lookup, which leaves the TextPointer after the name. The site is
// stamped with the generation only when the lookup was answered by its remembered lookup,
// whose writes to the name buffer are then the ones the site repeats; the FOR completes it.
[[gnu::noinline]] ForSites::Site FindForSite(Interpreter& interpreter, uint16_t position,
                                             uint16_t line, uint32_t generation) {
  TextScanner& text = interpreter.text();
  const ScanMatch next = LoopMatchScan(interpreter, position, line, token::kFor, token::kNext);
  if (!next.found) Raise(ErrorCode::kForWithoutNext);
  text.SkipBlanks();
  const uint8_t letter = text.PeekRaw();
  bool remembered;
  const VariableRef ref = LookupLoopVariable(interpreter, remembered);
  ForSites::Site site;
  site.variables = interpreter.memory().SegmentBase(interpreter.work_area().VariableSegment());
  site.generation = remembered && site.variables != nullptr ? generation : 0;
  site.position = position;
  site.line = line;
  site.next_position = next.position;
  site.next_line = next.line;
  site.after_next = next.position;
  site.end = text.position();
  site.offset = ref.offset;
  site.entry = ref.entry;
  site.type = ref.type;
  site.name_head = NameHead(letter, ref.type, NameLength(ref));
  return site;
}

// Whether the text from `start` to `end` is one numeric constant with blanks around it: its
// value then depends on those bytes alone.
bool IsLoneConstant(const WorkArea& work_area, uint16_t start, uint16_t end) {
  uint16_t at = start;
  while (work_area.Byte(at) == ' ') ++at;
  uint16_t size;
  switch (work_area.Byte(at)) {
    case token::kHexConstant:
    case token::kIntegerConstant:
    case token::kOctalConstant:
      size = 2;
      break;
    case token::kSingleConstant:
      size = 4;
      break;
    case token::kDoubleConstant:
      size = 8;
      break;
    default:
      return false;
  }
  at = static_cast<uint16_t>(at + 1 + size);
  while (at != end && work_area.Byte(at) == ' ') ++at;
  return at == end;
}

// The FOR from its bounds on, the TextPointer at the statement's end (`body`): the frame, the
// start's test and, for a loop that runs zero times, the move past the matching NEXT.
[[gnu::always_inline]] inline void EnterLoop(Interpreter& interpreter, const ForSites::Site& site,
                                             TypeCode type, uint16_t body, uint32_t step,
                                             uint32_t limit, uint16_t after_next) {
  const bool negative_step =
      type == TypeCode::kInteger ? static_cast<int16_t>(step) < 0 : Single{step}.negative();
  const uint16_t frame =
      PlaceForFrame(interpreter, body, site.offset, type, negative_step, step, limit);
  if (!StartPassedLimit(interpreter, site.offset, type, negative_step, limit)) return;
  ControlStack(interpreter).DropLoop(frame);
  interpreter.work_area().SetCurrentLine(site.next_line);
  TextScanner& text = interpreter.text();
  text.set_position(after_next);
  if (text.Accept(',')) RunNext(interpreter, true);
}

// A remembered FOR whose bounds are constants, its loop variable's name just written: what
// the evaluations would leave (the start in the variable, the last bound in the Accumulator,
// the TextPointer at the statement's end) without them, then the matching NEXT's name as
// the general way repeats it.
[[gnu::noinline]] void RunConstantFor(Interpreter& interpreter, const ForSites::Site& site) {
  const TypeCode type = VariableRef{0, site.offset, site.type, site.entry}.value_type();
  WriteLoopVariable(interpreter, site.offset, type, site.start_bits);
  interpreter.evaluator().accumulator().Set(site.last_bound);
  interpreter.text().set_position(site.body);
  uint16_t after_next = site.next_position;
  if (site.next_names_variable) {
    WriteLookupName(site.name_head, site.entry, site.variables);
    after_next = site.after_next;
  }
  EnterLoop(interpreter, site, type, site.body, site.step_bits, site.limit_bits, after_next);
}

}  // namespace

namespace next_round {

uint32_t GeneralSingleSum(uint32_t value, uint32_t step) {
  return SingleAdd(Single{value}, Single{step}).bits;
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
    site.name_head = NameHead(byte, ref.type, NameLength(ref));
    WriteLookupName(site.name_head, site.entry, variables);
  } else if (byte == token::kElse && work_area.IfFlag()) {
    return true;  // ends the statement only while the IF flag is set: not remembered
  } else if (byte != ':' && byte != token::kEndOfLine) {
    return false;
  }
  site.end = end;
  site.variables = variables;
  interpreter.acceleration().next_sites().Remember(site, work_area);
  return true;
}

void NoteBodyStart(Interpreter& interpreter, uint16_t position, uint16_t body_line, uint16_t body) {
  NextSites::Site* const site =
      interpreter.acceleration().next_sites().Find(position, interpreter.memory().generation());
  if (site == nullptr) return;
  // Until the scan is known to pass, the round leads to the frame's own line and position.
  site->body_line = body_line;
  site->body_position = body;
  site->first_line = body_line;
  site->first_statement = body;
  // The direct line is rewritten without a new generation: only the program text is noted.
  const WorkArea& work_area = interpreter.work_area();
  const uint16_t text_start = work_area.TextStart();
  const uint16_t text_end = work_area.TextEnd();
  auto in_text = [&](uint16_t at) { return at >= text_start && at < text_end; };
  if (!in_text(body_line) || !in_text(body)) return;
  uint8_t byte;
  uint16_t at = statement_scan::SkipToStatement(work_area, body, byte);
  uint16_t line = body_line;
  if (byte == token::kEndOfLine) {
    ++at;
    if (statement_scan::EndsDirectLine(work_area, body_line) || at == text_end) return;
    line = at;
    at = statement_scan::SkipToStatement(
        work_area, static_cast<uint16_t>(at + ProgramLine::kHeaderSize), byte);
    if (byte == token::kEndOfLine) return;
  }
  site->first_line = line;
  site->first_statement = at;
}

void EmptyBodyRounds(Interpreter& interpreter, uint16_t top, uint16_t position, uint16_t end,
                     uint8_t* value) {
  WorkArea& work_area = interpreter.work_area();
  TextScanner& text = interpreter.text();
  MachineStack& stack = interpreter.stack();
  const KeyboardBios& keyboard_bios = interpreter.machine().keyboard();
  const RawWords frame{stack.view().bytes() + top};
  const uint16_t statement = static_cast<uint16_t>(position - 1);
  // What the statement loop writes as the NEXT starts, the same in every round.
  work_area.SetWord(work_area::kStatementStackPointer, top);
  work_area.SetCurrentStatement(statement);
  auto leave_for_error = [&] { text.set_position(end); };
  for (;;) {
    if (keyboard_bios.PollDue() || work_area.Byte(work_area::kPendingKeyHeld) != 0) {
      text.set_position(statement);
      return;
    }
    if (StepEndsIn(frame, RawWords{value}, leave_for_error)) {
      LeaveLoop(interpreter, work_area, frame, top, end);
      return;
    }
  }
}

void NextInList(Interpreter& interpreter) { RunNext(interpreter, true); }

}  // namespace next_round

void ForStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  Evaluator& evaluator = interpreter.evaluator();
  const uint16_t position = text.position();
  const uint16_t line = work_area.CurrentLine();
  const uint32_t generation = interpreter.memory().generation();
  ForSites& sites = interpreter.acceleration().for_sites();

  // The matching NEXT and the loop variable: as this FOR found them when it ran before, or
  // found now (the scan and the lookup), to be noted for next time.
  std::optional<ForSites::Site> found;
  const ForSites::Site* site = sites.Find(position, line, generation);
  if (site != nullptr) [[likely]] {
    WriteLookupName(site->name_head, site->entry, site->variables);
    // Constants as bounds: no evaluation can fail while the stack has room for one.
    if (site->constant_bounds &&
        interpreter.stack().pointer() >=
            memory_map::kStackFloor + uint32_t{kEvaluationCheck + kEvaluationFrame}) [[likely]] {
      RunConstantFor(interpreter, *site);
      return;
    }
    text.set_position(site->end);
  } else {
    site = &found.emplace(FindForSite(interpreter, position, line, generation));
  }
  const VariableRef ref{work_area.VariableSegment(), site->offset, site->type, site->entry};

  // The bounds; on a FOR met anew, noted when each is one constant of the text.
  const TypeCode type = ref.value_type();
  text.Expect('=');
  uint16_t from = text.position();
  Number value = evaluator.EvaluateNumber();
  bool constants = found && IsLoneConstant(work_area, from, text.position());
  const uint32_t start = LoopValueBits(value, type);
  WriteLoopVariable(interpreter, ref.offset, type, start);
  text.Expect(token::kTo);
  from = text.position();
  value = evaluator.EvaluateNumber();
  constants = constants && IsLoneConstant(work_area, from, text.position());
  const uint32_t limit = LoopValueBits(value, type);
  uint32_t step = type == TypeCode::kInteger ? 1 : kSingleOneBits;
  if (text.Accept(token::kStep)) {
    from = text.position();
    value = evaluator.EvaluateNumber();
    constants = constants && IsLoneConstant(work_area, from, text.position());
    step = LoopValueBits(value, type);
  }
  text.RequireEndOfStatement();
  const uint16_t body = text.position();

  // A variable at the matching NEXT must be this loop's; the error belongs to the FOR. Its
  // lookup finds the loop variable's entry, so it leaves the same name buffer: a remembered
  // site repeats it while the evaluations left the variables as they were.
  const bool unchanged = interpreter.memory().generation() == generation;
  uint16_t after_next = site->next_position;
  if (!found && unchanged) [[likely]] {
    if (site->next_names_variable) {
      WriteLookupName(site->name_head, site->entry, site->variables);
      after_next = site->after_next;
    }
  } else {
    text.set_position(site->next_position);
    if (Variables::IsLetter(text.Peek())) {
      bool remembered;
      const VariableRef at_next = FindOrCreateLoopVariable(interpreter, remembered);
      if (at_next.is_array_element() || at_next.offset != ref.offset) {
        Raise(ErrorCode::kNextWithoutFor);
      }
      after_next = text.position();
      if (found) {
        found->next_names_variable = true;
        if (!remembered || at_next.entry != ref.entry) found->generation = 0;
      }
    }
    text.set_position(body);
    if (found) {
      found->after_next = after_next;
      // An ELSE ending the statement ends it only while the IF flag is set.
      const uint8_t end = work_area.Byte(body);
      if (constants && (end == ':' || end == '\r')) {
        found->constant_bounds = true;
        found->body = body;
        found->start_bits = start;
        found->limit_bits = limit;
        found->step_bits = step;
        found->last_bound = value;
      }
      if (found->generation != 0 && unchanged) sites.Remember(*found, work_area);
    }
  }
  EnterLoop(interpreter, *site, type, body, step, limit, after_next);
}

void NextStatement(Interpreter& interpreter) {
  if (!QuickNext(interpreter, interpreter.work_area(), interpreter.acceleration().next_sites(),
                 interpreter.text().position())) {
    RunNext(interpreter, false);
  }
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
