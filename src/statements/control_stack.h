// The ControlStack: GOSUB, FOR and WHILE frames kept in the bytes of the machine stack and
// chained from GosubTop and LoopTop in the WorkArea.
//
// Frames are pushed downwards. A frame's address is the stack pointer just after its last word
// was pushed; its fields are given from that address upwards (all words unless marked):
//
//   GOSUB frame, 10 bytes            FOR frame, 20 bytes                WHILE frame, 8 bytes
//   +0  previous GosubTop            +0  link: next outer loop frame    +0  link
//   +2  IF flag | TrapLevel << 8     +2  kind 12h                       +2  kind 06h
//   +4  return position              +4  loop-body position             +4  condition position
//   +6  caller's line pointer        +6  line pointer of the FOR        +6  line of the WHILE
//   +8  caller's LoopTop             +8  (byte) TypeCode 2 or 4
//                                    +9  (byte) step sign, 1 = negative
//                                    +10 step (integer word, or single low word first)
//                                    +14 limit, same form
//                                    +18 address of the loop variable's value
//
// A loop frame's kind word is its size minus 2. LoopTop chains only the loops of the current
// subroutine level: GOSUB saves it in its frame and starts the subroutine with LoopTop = 0.
#pragma once

#include <cstdint>

#include "core/interpreter.h"
#include "platform/segment_view.h"
#include "statements/frame_words.h"

namespace basic {

namespace control_stack {
constexpr uint16_t kForFrameBytes = 20;
constexpr uint16_t kWhileFrameBytes = 8;
constexpr uint16_t kForKind = kForFrameBytes - 2;
constexpr uint16_t kWhileKind = kWhileFrameBytes - 2;
// Room a GOSUB demands above the stack floor before it pushes its frame.
constexpr uint16_t kGosubStackCheck = 20;
constexpr uint16_t kGosubFrameBytes = 10;

// Field offsets within a GOSUB frame.
constexpr uint16_t kGosubPrevious = 0;
constexpr uint16_t kGosubFlags = 2;
constexpr uint16_t kGosubReturn = 4;
constexpr uint16_t kGosubLine = 6;
constexpr uint16_t kGosubLoopTop = 8;

// Field offsets within a loop frame.
constexpr uint16_t kLink = 0;
constexpr uint16_t kKind = 2;
constexpr uint16_t kPosition = 4;
constexpr uint16_t kLine = 6;
constexpr uint16_t kForType = 8;
constexpr uint16_t kForStepSign = 9;
constexpr uint16_t kForStep = 10;
constexpr uint16_t kForLimit = 14;
constexpr uint16_t kForVariable = 18;
}  // namespace control_stack

// View of the frames and chain heads; cheap to make wherever a handler needs one.
class ControlStack {
 public:
  explicit ControlStack(Interpreter& interpreter)
      : work_area_(interpreter.work_area()),
        stack_(interpreter.stack()),
        frames_(interpreter.stack().view()) {}

  uint16_t GosubTop() const { return work_area_.Word(work_area::kGosubTop); }
  void SetGosubTop(uint16_t frame) { work_area_.SetWord(work_area::kGosubTop, frame); }
  uint16_t LoopTop() const { return work_area_.Word(work_area::kLoopTop); }
  void SetLoopTop(uint16_t frame) { work_area_.SetWord(work_area::kLoopTop, frame); }
  // The event code of a level started by an event trap (0 for ordinary subroutine levels).
  uint8_t TrapLevel() const { return work_area_.Byte(work_area::kTrapLevel); }
  void SetTrapLevel(uint8_t code) { work_area_.SetByte(work_area::kTrapLevel, code); }
  // Empties both chains and the trap level (the machine stack itself is reset by its owner).
  void Clear();

  // A 16-bit field of the frame at `frame` (inline: the loop statements read them each run).
  uint16_t FrameWord(uint16_t frame, uint16_t field) const {
    return frames_.Word(static_cast<uint16_t>(frame + field));
  }
  void SetFrameWord(uint16_t frame, uint16_t field, uint16_t value) {
    frames_.SetWord(static_cast<uint16_t>(frame + field), value);
  }

  // GOSUB's frame push: checks for 20 bytes of room (error 27), resets the machine stack to
  // the statement-level pointer, pushes the frame with `return_position` and starts a new
  // subroutine level. The caller then jumps to the target line: GOSUB enters it in place
  // (Engine::JumpToLine); an event trap, which fires before a statement and enters with its
  // event code already in TrapLevel, takes the statement loop's transfer (StartAtLine).
  // Static, as is PopGosub, so that GOSUB and RETURN need not build a view for them.
  static void PushGosubFrame(Interpreter& interpreter, uint16_t return_position);
  // RETURN's unwinding: the stack pointer goes just above the GOSUB frame at `frame`, whose
  // chain heads, IF flag, trap level and line come back; returns its return position.
  static uint16_t PopGosub(Interpreter& interpreter, uint16_t frame);

  // Walks from LoopTop to the first frame of `kind`, dropping frames of the other kind on the
  // way (LoopTop and the stack pointer are cut back to the found frame). Error 1 for FOR,
  // error 30 for WHILE when there is none. The innermost frame being of `kind` (the usual
  // case) takes no walk.
  uint16_t FindLoopByKind(uint16_t kind) {
    const uint16_t top = LoopTop();
    if (top == 0 || FrameWord(top, control_stack::kKind) != kind) return WalkToLoopOfKind(kind);
    stack_.set_pointer(top);
    return top;
  }
  // The loop frame whose position field equals `position`, or 0 (inline: every FOR and WHILE
  // run looks, mostly past one or two frames).
  uint16_t FindLoopByPosition(uint16_t position) const {
    for (uint16_t frame = LoopTop(); frame != 0; frame = FrameWord(frame, control_stack::kLink)) {
      if (FrameWord(frame, control_stack::kPosition) == position) return frame;
    }
    return 0;
  }
  // Removes `frame` and everything pushed after it: LoopTop becomes its link and the stack
  // pointer the address just above it.
  void DropLoop(uint16_t frame);

 private:
  // FindLoopByKind past an innermost frame of the other kind.
  uint16_t WalkToLoopOfKind(uint16_t kind);

  WorkArea& work_area_;
  MachineStack& stack_;
  SegmentView frames_;  // the machine stack's segment
};

// The frame's words go in in the order of the pushes. Inline, as is PopGosub: every GOSUB and
// RETURN runs one.
[[gnu::always_inline]] inline void ControlStack::PushGosubFrame(Interpreter& interpreter,
                                                                uint16_t return_position) {
  MachineStack& stack = interpreter.stack();
  stack.Check(control_stack::kGosubStackCheck);
  WorkArea work_area = interpreter.work_area();
  const uint16_t frame = static_cast<uint16_t>(work_area.Word(work_area::kStatementStackPointer) -
                                               control_stack::kGosubFrameBytes);
  const uint16_t flags = static_cast<uint16_t>((work_area.IfFlag() ? 1 : 0) |
                                               work_area.Byte(work_area::kTrapLevel) << 8);
  WithRecordWords(stack.view(), frame, control_stack::kGosubFrameBytes, [&](auto words) {
    words.SetWord(control_stack::kGosubLoopTop, work_area.Word(work_area::kLoopTop));
    words.SetWord(control_stack::kGosubLine, work_area.CurrentLine());
    words.SetWord(control_stack::kGosubReturn, return_position);
    words.SetWord(control_stack::kGosubFlags, flags);
    words.SetWord(control_stack::kGosubPrevious, work_area.Word(work_area::kGosubTop));
  });
  stack.set_pointer(frame);
  work_area.SetWord(work_area::kGosubTop, frame);
  work_area.SetIfFlag(false);
  work_area.SetByte(work_area::kTrapLevel, 0);
  work_area.SetWord(work_area::kLoopTop, 0);
}

[[gnu::always_inline]] inline uint16_t ControlStack::PopGosub(Interpreter& interpreter,
                                                              uint16_t frame) {
  MachineStack& stack = interpreter.stack();
  WorkArea work_area = interpreter.work_area();
  const uint16_t return_position =
      WithRecordWords(stack.view(), frame, control_stack::kGosubFrameBytes, [&](const auto& words) {
        work_area.SetWord(work_area::kGosubTop, words.Word(control_stack::kGosubPrevious));
        const uint16_t flags = words.Word(control_stack::kGosubFlags);
        work_area.SetIfFlag((flags & 0xFF) != 0);
        work_area.SetByte(work_area::kTrapLevel, static_cast<uint8_t>(flags >> 8));
        work_area.SetCurrentLine(words.Word(control_stack::kGosubLine));
        work_area.SetWord(work_area::kLoopTop, words.Word(control_stack::kGosubLoopTop));
        return words.Word(control_stack::kGosubReturn);
      });
  stack.set_pointer(static_cast<uint16_t>(frame + control_stack::kGosubFrameBytes));
  return return_position;
}

}  // namespace basic
