// NEXT's quick round, inline for the statement loop: the innermost loop frame is a FOR frame
// that the NEXT names, the step and limit test straight on the frame and value bytes, and the
// pieces of it that the accelerated NEXT and FOR share.
#pragma once

#include <cstdint>

#include "accel/acceleration.h"
#include "accel/next_sites.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "core/work_area.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "statements/control_stack.h"
#include "statements/frame_words.h"
#include "statements/loop_frames.h"

namespace basic {
namespace next_round {

namespace cs = control_stack;

using loop_frames::StepEndsIn;

// Leaves the lookup-mode byte and the name buffer in the VariableSegment at `variables` as a
// lookup in create mode of a simple variable leaves them: `name_head` (letter index word, type
// byte, name length), then the name bytes, which the entry at `entry` holds as the lookup read
// them from the text. Inline: it is most of NEXT's round.
[[gnu::always_inline]] inline void WriteLookupName(uint32_t name_head, uint16_t entry,
                                                   uint8_t* variables) {
  RawWords buffer{variables};
  buffer.SetByte(variable_segment::kLookupMode, variable_segment::kLookupCreate);
  WriteFoundName(buffer, name_head, entry);
}

// NameHead for a simple variable whose name begins with the letter `letter`.
inline uint32_t NameHead(uint8_t letter, uint8_t type, uint8_t length) {
  return basic::NameHead(static_cast<uint8_t>(letter - 'A'), type, length);
}

// The name length of the simple variable `ref` (its value follows the name bytes).
inline uint8_t NameLength(const VariableRef& ref) {
  return static_cast<uint8_t>(ref.offset - ref.entry - 2);
}

// The first round of a NEXT at `position` (or one whose site was forgotten): the name after it
// through its remembered lookup, which must find the frame's variable at `offset`, or no name
// at all; the site is remembered for the next rounds. False when the general path must look.
[[gnu::noinline]] bool FirstNextRound(Interpreter& interpreter, uint16_t position, uint16_t offset,
                                      uint8_t* variables, uint32_t generation, uint16_t& end);

// NEXT's list goes on after a comma with the next variable. Out of line, as the loop goes on
// far more often.
[[gnu::noinline]] void NextInList(Interpreter& interpreter);

// The loop has ended: its frame at `top` goes (LoopTop becomes its link, the stack pointer the
// address above it), and a comma at `end`, after the name, leads to the next variable of the
// list. The words are read in the order the ControlStack's drop reads them, after the
// variable's store.
template <typename FrameWords>
[[gnu::always_inline]] inline void LeaveLoop(Interpreter& interpreter, WorkArea& work_area,
                                             FrameWords frame, uint16_t top, uint16_t end) {
  TextScanner& text = interpreter.text();
  work_area.SetWord(work_area::kLoopTop, frame.Word(cs::kLink));
  interpreter.stack().set_pointer(static_cast<uint16_t>(top + frame.Word(cs::kKind) + 2));
  text.set_position(end);
  if (text.Accept(',')) NextInList(interpreter);
}

// The rounds that follow one that went on, for a loop whose body is the NEXT at `position`
// alone (the body's first statement is the NEXT itself): each is the statement loop's start
// of that statement and the quick round again, the poll test and the step; the bytes that stay
// the same from round to round (the loop frame, the name buffer, the current line) are already
// written. `top` is the frame, `end` the TextPointer after the name, `value` the loop
// variable's value. Leaves when a poll is due, with the TextPointer on the NEXT (the statement
// loop polls before it and goes on), or when the loop ends. Out of line: once per loop.
[[gnu::noinline]] void EmptyBodyRounds(Interpreter& interpreter, uint16_t top, uint16_t position,
                                       uint16_t end, uint8_t* value);

// Notes in the site of the NEXT at `position` (if remembered) where a round that goes on to a
// loop frame's `body_line` and `body` leads: the line and statement the statement loop's scan
// from there comes to, passing at most one line end. Out of line: once per loop entered.
[[gnu::noinline]] void NoteBodyStart(Interpreter& interpreter, uint16_t position,
                                     uint16_t body_line, uint16_t body);

// NEXT's usual round straight on the segment bytes (run by the statement loop itself, and by the
// NEXT handler for the other callers of the dispatch table): the innermost loop frame is a FOR
// frame that this NEXT names (no variable, or one whose lookup is remembered), and the frame and
// the variable's value lie inside the image away from the segments' ends. False when the round
// needs the general path (which starts with the same lookup, so nothing differs).
// `work_area` is a view of the interpreter's WorkArea (the statement loop passes its own copy,
// which it keeps in registers), `sites` the engine's NextSites (the statement loop, a member of
// the engine, passes its own) and `position` the TextPointer, just after the NEXT token.
[[gnu::always_inline]] inline bool QuickNext(Interpreter& interpreter, WorkArea& work_area,
                                             const NextSites& sites, uint16_t position) {
  TextScanner& text = interpreter.text();
  MachineStack& stack = interpreter.stack();
  const uint16_t top = work_area.Word(work_area::kLoopTop);
  uint8_t* const frames = stack.view().bytes();
  if (top == 0 || top > 0xFFFF - cs::kForFrameBytes || frames == nullptr) return false;
  const RawWords frame{frames + top};
  if (frame.Word(cs::kKind) != cs::kForKind) return false;
  const uint16_t offset = frame.Word(cs::kForVariable);
  // The value's four bytes lie inside the segment: a named site's offset was tested when it
  // was remembered, so only the other rounds test it here.
  constexpr uint16_t kLastValueOffset = 0xFFFF - 4;

  const uint32_t generation = interpreter.memory().generation();
  uint16_t end;
  uint8_t* variables;
  const NextSites::Site* const site = sites.Find(position, generation);
  if (site != nullptr) [[likely]] {
    variables = site->variables;
    if (site->entry != 0) {
      if (site->offset != offset) return false;
      WriteLookupName(site->name_head, site->entry, variables);
    } else if (offset > kLastValueOffset) {
      return false;
    }
    end = site->end;
  } else {
    // Switched off, nothing is remembered (and what was is forgotten), so only this way in
    // needs the test.
    if (offset > kLastValueOffset || !interpreter.acceleration().enabled()) return false;
    variables = interpreter.memory().SegmentBase(work_area.VariableSegment());
    if (variables == nullptr ||
        !FirstNextRound(interpreter, position, offset, variables, generation, end)) {
      return false;
    }
  }
  // An overflow in the step leaves the stack pointer on the frame and the TextPointer after
  // the name; the other steps cannot fail, and each way on sets both itself.
  auto leave_for_error = [&] {
    stack.set_pointer(top);
    text.set_position(end);
  };
  if (StepEndsIn(frame, RawWords{variables + offset}, leave_for_error)) {
    LeaveLoop(interpreter, work_area, frame, top, end);
    return true;
  }
  // The words come after the variable's store, as a poked frame may share bytes with it.
  stack.set_pointer(top);
  const uint16_t body_line = frame.Word(cs::kLine);
  const uint16_t body = frame.Word(cs::kPosition);
  // The loop goes on at the body's first statement, as the statement loop's scan from the
  // frame's position would find it; when that passes into the next line, it is begun as the
  // scan begins it (its trace mark aside: with tracing on, the scan runs).
  if (site != nullptr && site->body_position == body && site->body_line == body_line) [[likely]] {
    const uint16_t first_line = site->first_line;
    const bool same_line = first_line == body_line;
    if (same_line || work_area.TraceMode() == trace_mode::kOff) [[likely]] {
      work_area.SetCurrentLine(first_line);
      if (!same_line) work_area.SetIfFlag(false);
      const uint16_t first = site->first_statement;
      if (first == position - 1) [[unlikely]] {
        EmptyBodyRounds(interpreter, top, position, end, variables + offset);
      } else {
        text.set_position(first);
      }
      return true;
    }
  } else {
    NoteBodyStart(interpreter, position, body_line, body);
  }
  work_area.SetCurrentLine(body_line);
  text.set_position(body);
  return true;
}

}  // namespace next_round
}  // namespace basic
