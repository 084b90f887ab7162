// The accelerated FOR, NEXT and WHILE: a FOR remembers its matching NEXT, its loop variable and
// constant bounds (ForSites), a NEXT its variable and where its loop goes on (NextSites, the
// quick round of next_round.h), a WHILE the end of its scan for the WEND.
#include <cstdint>

#include "accel/accelerated_statements.h"
#include "accel/acceleration.h"
#include "accel/loop_match_scan.h"
#include "accel/next_round.h"
#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/statement_scan.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/grammar.h"
#include "eval/variables.h"
#include "platform/memory_map.h"
#include "statements/loop_frames.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

namespace lf = loop_frames;
using grammar::kEvaluationCheck;
using grammar::kEvaluationFrame;
using next_round::NameHead;
using next_round::NameLength;
using next_round::WriteLookupName;

// FindOrCreate for the name at the TextPointer, answered by its remembered lookup when that
// knows an integer or single there (`remembered` is then set).
VariableRef FindOrCreateLoopVariable(Interpreter& interpreter, bool& remembered) {
  TextScanner& text = interpreter.text();
  const WorkArea& work_area = interpreter.work_area();
  uint8_t* const variables = interpreter.memory().SegmentBase(work_area.VariableSegment());
  remembered = false;
  if (variables != nullptr) {
    uint16_t end = 0;
    const uint16_t at = text.position();
    const VariableRef ref = interpreter.acceleration().lookups().RememberedSimple(at, end);
    const TypeCode type = ref.value_type();
    if (ref.exists() && (type == TypeCode::kInteger || type == TypeCode::kSingle)) {
      WriteLookupName(NameHead(work_area.Byte(at), ref.type, NameLength(ref)), ref.entry,
                      variables);
      text.set_position(end);
      remembered = true;
      return ref;
    }
  }
  return interpreter.variables().FindOrCreate();
}

// A FOR met for the first time (or whose site was forgotten): the scan for its matching NEXT
// and the loop variable's lookup, which leaves the TextPointer after the name. The site is
// stamped with the generation only when the lookup was answered by its remembered lookup,
// whose writes to the name buffer are then the ones the site repeats; the FOR completes it.
ForSites::Site FindForSite(Interpreter& interpreter, uint16_t position, uint16_t line,
                           uint32_t generation) {
  TextScanner& text = interpreter.text();
  const ScanMatch next = LoopMatchScan(interpreter, position, line, token::kFor, token::kNext);
  if (!next.found) Raise(ErrorCode::kForWithoutNext);
  text.SkipBlanks();
  const uint8_t letter = text.PeekRaw();
  bool remembered;
  const VariableRef ref = FindOrCreateLoopVariable(interpreter, remembered);
  lf::CheckLoopVariable(ref);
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

bool AllLoneConstants(const WorkArea& work_area, const lf::ForBounds& bounds) {
  for (int i = 0; i < bounds.count; ++i) {
    if (!IsLoneConstant(work_area, bounds.from[i], bounds.to[i])) return false;
  }
  return true;
}

// A FOR without a remembered site: the plain FOR with the remembered scan and lookups, noting
// the site for next time.
[[gnu::noinline]] void ForAnew(Interpreter& interpreter, uint16_t position, uint16_t line,
                               uint32_t generation) {
  const WorkArea& work_area = interpreter.work_area();
  ForSites::Site site = FindForSite(interpreter, position, line, generation);
  const TypeCode type = VariableRef{0, site.offset, site.type, site.entry}.value_type();
  const lf::ForBounds bounds = lf::ReadForBounds(interpreter, site.offset, type);
  const bool unchanged = interpreter.memory().generation() == generation;
  // The lookup at the NEXT finds the loop variable's entry, so it leaves the same name buffer:
  // the site repeats it when that lookup was remembered too.
  site.after_next =
      lf::AfterNextVariable(interpreter, site.next_position, site.offset, bounds.body, [&] {
        bool remembered;
        const VariableRef at_next = FindOrCreateLoopVariable(interpreter, remembered);
        site.next_names_variable = true;
        if (!remembered || at_next.entry != site.entry) site.generation = 0;
        return at_next;
      });
  // An ELSE ending the statement ends it only while the IF flag is set.
  const uint8_t end = work_area.Byte(bounds.body);
  if (AllLoneConstants(work_area, bounds) && (end == ':' || end == '\r')) {
    site.constant_bounds = true;
    site.body = bounds.body;
    site.start_bits = bounds.start;
    site.limit_bits = bounds.limit;
    site.step_bits = bounds.step;
    site.last_bound = bounds.last;
  }
  if (site.generation != 0 && unchanged) {
    interpreter.acceleration().for_sites().Remember(site, work_area);
  }
  lf::EnterLoop(interpreter, site.offset, type, bounds.body, bounds.step, bounds.limit,
                site.next_line, site.after_next);
}

// A remembered FOR whose bounds are constants, its loop variable's name just written: what
// the evaluations would leave (the start in the variable, the last bound in the Accumulator,
// the TextPointer at the statement's end) without them, then the matching NEXT's name as
// the plain way repeats it.
[[gnu::noinline]] void RunConstantFor(Interpreter& interpreter, const ForSites::Site& site) {
  const TypeCode type = VariableRef{0, site.offset, site.type, site.entry}.value_type();
  lf::WriteLoopVariable(interpreter, site.offset, type, site.start_bits);
  interpreter.evaluator().accumulator().Set(site.last_bound);
  interpreter.text().set_position(site.body);
  uint16_t after_next = site.next_position;
  if (site.next_names_variable) {
    WriteLookupName(site.name_head, site.entry, site.variables);
    after_next = site.after_next;
  }
  lf::EnterLoop(interpreter, site.offset, type, site.body, site.step_bits, site.limit_bits,
                site.next_line, after_next);
}

}  // namespace

namespace next_round {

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
    // type test; any other answer goes the plain way, which looks the name up itself.
    const VariableRef ref = interpreter.acceleration().lookups().RememberedSimple(at, end);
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

void NextInList(Interpreter& interpreter) { loop_frames::RunNext(interpreter, true); }

}  // namespace next_round

void AcceleratedFor(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled()) [[unlikely]] {
    ForStatement(interpreter);
    return;
  }
  TextScanner& text = interpreter.text();
  const uint16_t position = text.position();
  const uint16_t line = interpreter.work_area().CurrentLine();
  const uint32_t generation = interpreter.memory().generation();
  const ForSites::Site* const site = acceleration.for_sites().Find(position, line, generation);
  if (site == nullptr) [[unlikely]] {
    ForAnew(interpreter, position, line, generation);
    return;
  }
  // The matching NEXT and the loop variable as this FOR found them when it ran before.
  WriteLookupName(site->name_head, site->entry, site->variables);
  // Constants as bounds: no evaluation can fail while the stack has room for one.
  if (site->constant_bounds &&
      interpreter.stack().pointer() >=
          memory_map::kStackFloor + uint32_t{kEvaluationCheck + kEvaluationFrame}) [[likely]] {
    RunConstantFor(interpreter, *site);
    return;
  }
  // A copy: the generation's coming round during the evaluations empties the memo.
  const ForSites::Site known = *site;
  text.set_position(known.end);
  const TypeCode type = VariableRef{0, known.offset, known.type, known.entry}.value_type();
  const lf::ForBounds bounds = lf::ReadForBounds(interpreter, known.offset, type);
  // The variable at the matching NEXT leaves the name buffer the loop variable's lookup left,
  // while the evaluations left the variables as they were; otherwise it is looked up.
  uint16_t after_next = known.next_position;
  if (interpreter.memory().generation() == generation) [[likely]] {
    if (known.next_names_variable) {
      WriteLookupName(known.name_head, known.entry, known.variables);
      after_next = known.after_next;
    }
  } else {
    after_next = lf::AfterNextVariable(interpreter, known.next_position, known.offset, bounds.body,
                                       [&] { return interpreter.variables().FindOrCreate(); });
  }
  lf::EnterLoop(interpreter, known.offset, type, bounds.body, bounds.step, bounds.limit,
                known.next_line, after_next);
}

void AcceleratedNext(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled() ||
      !next_round::QuickNext(interpreter, interpreter.work_area(), acceleration.next_sites(),
                             interpreter.text().position())) {
    NextStatement(interpreter);
  }
}

void AcceleratedWhile(Interpreter& interpreter) {
  if (!interpreter.acceleration().enabled()) [[unlikely]] {
    WhileStatement(interpreter);
    return;
  }
  const uint16_t condition = interpreter.text().position();
  loop_frames::RunWhile(interpreter, condition,
                        LoopMatchScan(interpreter, condition, interpreter.work_area().CurrentLine(),
                                      token::kWhile, token::kWend));
}

}  // namespace basic
