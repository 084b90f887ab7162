// The ControlStack view: chain heads in the WorkArea, frames in the machine stack's bytes.
#include "statements/control_stack.h"

#include "core/engine.h"
#include "core/interpreter.h"

namespace basic {

using control_stack::kForKind;
using control_stack::kGosubStackCheck;
using control_stack::kKind;
using control_stack::kLink;
using control_stack::kPosition;

void ControlStack::Clear() {
  SetGosubTop(0);
  SetLoopTop(0);
  SetTrapLevel(0);
}

void ControlStack::PushGosub(uint16_t return_position, uint16_t target_line) {
  MachineStack& stack = stack_;
  WorkArea& work_area = work_area_;
  stack.Check(kGosubStackCheck);
  stack.set_pointer(work_area.Word(work_area::kStatementStackPointer));
  stack.Push16(LoopTop());
  stack.Push16(work_area.CurrentLine());
  stack.Push16(return_position);
  stack.Push16(static_cast<uint16_t>((work_area.IfFlag() ? 1 : 0) | TrapLevel() << 8));
  stack.Push16(GosubTop());
  SetGosubTop(stack.pointer());
  work_area.SetIfFlag(false);
  SetTrapLevel(0);
  SetLoopTop(0);
  interpreter_.engine().StartAtLine(target_line);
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

uint16_t ControlStack::FindLoopByPosition(uint16_t position) const {
  for (uint16_t frame = LoopTop(); frame != 0; frame = FrameWord(frame, kLink)) {
    if (FrameWord(frame, kPosition) == position) return frame;
  }
  return 0;
}

void ControlStack::DropLoop(uint16_t frame) {
  SetLoopTop(FrameWord(frame, kLink));
  stack_.set_pointer(static_cast<uint16_t>(frame + FrameWord(frame, kKind) + 2));
}

}  // namespace basic
