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

// The frame's words go in the order of the pushes, straight into the segment's bytes unless
// the frame would wrap at the segment's end (or the segment at the image's end).
void ControlStack::PushGosub(uint16_t return_position, uint16_t target_line) {
  stack_.Check(kGosubStackCheck);
  WorkArea work_area = work_area_;
  const uint16_t frame = static_cast<uint16_t>(work_area.Word(work_area::kStatementStackPointer) -
                                               control_stack::kGosubFrameBytes);
  const uint16_t flags = static_cast<uint16_t>((work_area.IfFlag() ? 1 : 0) |
                                               work_area.Byte(work_area::kTrapLevel) << 8);
  uint8_t* const bytes = frames_.bytes();
  if (bytes != nullptr && frame <= 0x10000 - control_stack::kGosubFrameBytes) {
    uint8_t* const at = bytes + frame;
    SegmentView::StoreWord(at + control_stack::kGosubLoopTop, work_area.Word(work_area::kLoopTop));
    SegmentView::StoreWord(at + control_stack::kGosubLine, work_area.CurrentLine());
    SegmentView::StoreWord(at + control_stack::kGosubReturn, return_position);
    SegmentView::StoreWord(at + control_stack::kGosubFlags, flags);
    SegmentView::StoreWord(at + control_stack::kGosubPrevious, work_area.Word(work_area::kGosubTop));
  } else {
    SegmentView frames = frames_;
    auto field = [frame](uint16_t offset) { return static_cast<uint16_t>(frame + offset); };
    frames.SetWord(field(control_stack::kGosubLoopTop), work_area.Word(work_area::kLoopTop));
    frames.SetWord(field(control_stack::kGosubLine), work_area.CurrentLine());
    frames.SetWord(field(control_stack::kGosubReturn), return_position);
    frames.SetWord(field(control_stack::kGosubFlags), flags);
    frames.SetWord(field(control_stack::kGosubPrevious), work_area.Word(work_area::kGosubTop));
  }
  stack_.set_pointer(frame);
  work_area.SetWord(work_area::kGosubTop, frame);
  work_area.SetIfFlag(false);
  work_area.SetByte(work_area::kTrapLevel, 0);
  work_area.SetWord(work_area::kLoopTop, 0);
  interpreter_.engine().StartAtLine(target_line);
}

uint16_t ControlStack::PopGosub(uint16_t frame) {
  WorkArea work_area = work_area_;
  uint16_t words[control_stack::kGosubFrameBytes / 2];
  const uint8_t* const bytes = frames_.bytes();
  if (bytes != nullptr && frame <= 0x10000 - control_stack::kGosubFrameBytes) {
    for (uint16_t i = 0; i < control_stack::kGosubFrameBytes / 2; ++i) {
      words[i] = SegmentView::LoadWord(bytes + frame + 2 * i);
    }
  } else {
    for (uint16_t i = 0; i < control_stack::kGosubFrameBytes / 2; ++i) {
      words[i] = frames_.Word(static_cast<uint16_t>(frame + 2 * i));
    }
  }
  auto field = [&words](uint16_t offset) { return words[offset / 2]; };
  work_area.SetWord(work_area::kGosubTop, field(control_stack::kGosubPrevious));
  const uint16_t flags = field(control_stack::kGosubFlags);
  work_area.SetIfFlag((flags & 0xFF) != 0);
  work_area.SetByte(work_area::kTrapLevel, static_cast<uint8_t>(flags >> 8));
  work_area.SetCurrentLine(field(control_stack::kGosubLine));
  work_area.SetWord(work_area::kLoopTop, field(control_stack::kGosubLoopTop));
  stack_.set_pointer(static_cast<uint16_t>(frame + control_stack::kGosubFrameBytes));
  return field(control_stack::kGosubReturn);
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
