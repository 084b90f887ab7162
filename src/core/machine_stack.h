// The emulated machine stack: a 16-bit stack pointer into the 3 KiB stack segment. Control
// frames live in its bytes; nested evaluations charge it through StackCharge. Every stack
// limit a program can hit follows from this one counter.
#pragma once

#include <cstdint>

#include "errors/basic_error.h"
#include "platform/memory.h"
#include "platform/memory_map.h"
#include "platform/segment_view.h"

namespace basic {

class MachineStack {
 public:
  explicit MachineStack(Memory& memory) : view_(memory, 0) {}

  void SetSegment(uint16_t segment) { view_ = SegmentView(view_.memory(), segment); }
  uint16_t segment() const { return view_.segment(); }
  uint16_t pointer() const { return pointer_; }
  // The stack segment, for the frames read and written in place.
  const SegmentView& view() const { return view_; }
  void set_pointer(uint16_t pointer) { pointer_ = pointer; }
  void Reset() { pointer_ = memory_map::kStackTop; }

  // Error 27 unless `bytes` can be pushed without crossing the stack floor.
  void Check(uint16_t bytes) const {
    if (pointer_ < memory_map::kStackFloor + uint32_t{bytes}) Raise(ErrorCode::kOutOfStack);
  }

  void Push16(uint16_t value) {
    pointer_ = static_cast<uint16_t>(pointer_ - 2);
    view_.SetWord(pointer_, value);
  }
  uint16_t Pop16() {
    uint16_t value = view_.Word(pointer_);
    pointer_ = static_cast<uint16_t>(pointer_ + 2);
    return value;
  }
  void Push8(uint8_t value) {
    pointer_ = static_cast<uint16_t>(pointer_ - 1);
    view_.SetByte(pointer_, value);
  }
  uint8_t Pop8() { return view_.Byte(pointer_++); }

  // Bytes at pointer + offset (frames are read in place by NEXT, RETURN, WEND).
  uint8_t Peek8(uint16_t offset) const {
    return view_.Byte(static_cast<uint16_t>(pointer_ + offset));
  }
  uint16_t Peek16(uint16_t offset) const {
    return view_.Word(static_cast<uint16_t>(pointer_ + offset));
  }

 private:
  SegmentView view_;  // the stack segment
  uint16_t pointer_ = memory_map::kStackTop;
};

// Charges the machine stack for a C++ recursion level (an evaluation, a subscript list, an FN
// call): checks `check` bytes of room, takes `bytes`, and gives them back on scope exit. After
// an error the statement loop restores the pointer wholesale, so the destructor's give-back is
// harmless there too.
class StackCharge {
 public:
  StackCharge(MachineStack& stack, uint16_t check, uint16_t bytes)
      : stack_(stack), saved_(stack.pointer()) {
    stack.Check(check);
    stack.set_pointer(static_cast<uint16_t>(saved_ - bytes));
  }
  StackCharge(MachineStack& stack, uint16_t bytes) : StackCharge(stack, bytes, bytes) {}
  ~StackCharge() { stack_.set_pointer(saved_); }
  StackCharge(const StackCharge&) = delete;
  StackCharge& operator=(const StackCharge&) = delete;

 private:
  MachineStack& stack_;
  uint16_t saved_;
};

}  // namespace basic
