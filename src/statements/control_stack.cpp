// The ControlStack view: chain heads in the WorkArea, frames in the machine stack's bytes.
#include "statements/control_stack.h"

#include "core/interpreter.h"
#include "statements/frame_words.h"

namespace basic {

using control_stack::kForKind;
using control_stack::kKind;
using control_stack::kLink;

void ControlStack::Clear() {
  // Zero heads end every walk at once, so the old frames' bytes can stay in the stack.
  SetGosubTop(0);
  SetLoopTop(0);
  SetTrapLevel(0);
}

uint16_t ControlStack::WalkToLoopOfKind(uint16_t kind) {
  for (uint16_t frame = LoopTop(); frame != 0; frame = FrameWord(frame, kLink)) {
    // The heads change only on a match; a failed search raises its error with LoopTop and the
    // stack pointer untouched.
    if (FrameWord(frame, kKind) != kind) continue;
    SetLoopTop(frame);
    stack_.set_pointer(frame);
    return frame;
  }
  Raise(kind == kForKind ? ErrorCode::kNextWithoutFor : ErrorCode::kWendWithoutWhile);
}

void ControlStack::DropLoop(uint16_t frame) {
  SetLoopTop(FrameWord(frame, kLink));
  // A FOR frame at 1000 gives 1000 + 18 + 2 = 1020, a WHILE frame 1008.
  stack_.set_pointer(static_cast<uint16_t>(frame + FrameWord(frame, kKind) + 2));
}

}  // namespace basic
