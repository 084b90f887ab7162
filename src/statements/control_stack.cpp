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

ControlStack::ControlStack(Interpreter& interpreter)
    : interpreter_(interpreter), frames_(interpreter.memory(), interpreter.stack().segment()) {}

uint16_t ControlStack::GosubTop() const {
  return interpreter_.work_area().Word(work_area::kGosubTop);
}
void ControlStack::SetGosubTop(uint16_t frame) {
  interpreter_.work_area().SetWord(work_area::kGosubTop, frame);
}
uint16_t ControlStack::LoopTop() const {
  return interpreter_.work_area().Word(work_area::kLoopTop);
}
void ControlStack::SetLoopTop(uint16_t frame) {
  interpreter_.work_area().SetWord(work_area::kLoopTop, frame);
}
uint8_t ControlStack::TrapLevel() const {
  return interpreter_.work_area().Byte(work_area::kTrapLevel);
}
void ControlStack::SetTrapLevel(uint8_t code) {
  interpreter_.work_area().SetByte(work_area::kTrapLevel, code);
}

void ControlStack::Clear() {
  SetGosubTop(0);
  SetLoopTop(0);
  SetTrapLevel(0);
}

void ControlStack::PushGosub(uint16_t return_position, uint16_t target_line) {
  MachineStack& stack = interpreter_.stack();
  WorkArea& work_area = interpreter_.work_area();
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

uint16_t ControlStack::FindLoopByKind(uint16_t kind) {
  for (uint16_t frame = LoopTop(); frame != 0; frame = FrameWord(frame, kLink)) {
    if (FrameWord(frame, kKind) != kind) continue;
    SetLoopTop(frame);
    interpreter_.stack().set_pointer(frame);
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
  interpreter_.stack().set_pointer(static_cast<uint16_t>(frame + FrameWord(frame, kKind) + 2));
}

}  // namespace basic
