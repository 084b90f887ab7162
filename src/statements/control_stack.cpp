// The ControlStack view: chain heads in the WorkArea, frames in the machine stack's bytes.
#include "statements/control_stack.h"

#include "core/interpreter.h"
#include "statements/frame_words.h"

namespace basic {

using control_stack::kForKind;
using control_stack::kGosubStackCheck;
using control_stack::kKind;
using control_stack::kLink;

void ControlStack::Clear() {
  SetGosubTop(0);
  SetLoopTop(0);
  SetTrapLevel(0);
}

// The frame's words go in in the order of the pushes.
void ControlStack::PushGosubFrame(Interpreter& interpreter, uint16_t return_position) {
  MachineStack& stack = interpreter.stack();
  stack.Check(kGosubStackCheck);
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

uint16_t ControlStack::PopGosub(Interpreter& interpreter, uint16_t frame) {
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

uint16_t ControlStack::WalkToLoopOfKind(uint16_t kind) {
  for (uint16_t frame = LoopTop(); frame != 0; frame = FrameWord(frame, kLink)) {
    if (FrameWord(frame, kKind) != kind) continue;
    SetLoopTop(frame);
    stack_.set_pointer(frame);
    return frame;
  }
  Raise(kind == kForKind ? ErrorCode::kNextWithoutFor : ErrorCode::kWendWithoutWhile);
}

void ControlStack::DropLoop(uint16_t frame) {
  SetLoopTop(FrameWord(frame, kLink));
  stack_.set_pointer(static_cast<uint16_t>(frame + FrameWord(frame, kKind) + 2));
}

}  // namespace basic
