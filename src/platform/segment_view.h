// SegmentView: byte and word access to one 64 KiB segment of the memory image by offset, for
// the views of fixed records (WorkArea, VariableSegment header, machine stack) on hot paths.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace basic {

// When the whole segment lies inside the image, no 16-bit offset can leave it, so accesses go
// straight to its bytes; a segment that wraps at the end of the image goes through the masked
// accessors. A word at offset FFFFh takes its high byte from offset 0, as on the CPU.
class SegmentView {
 public:
  SegmentView(Memory& memory, uint16_t segment)
      : memory_(&memory), segment_(segment), base_(memory.SegmentBase(segment)) {}

  uint16_t segment() const { return segment_; }
  Memory& memory() const { return *memory_; }

  uint8_t Byte(uint16_t offset) const {
    return base_ != nullptr ? base_[offset] : memory_->Read8(segment_, offset);
  }
  void SetByte(uint16_t offset, uint8_t value) {
    if (base_ != nullptr) {
      base_[offset] = value;
    } else {
      memory_->Write8(segment_, offset, value);
    }
  }
  uint16_t Word(uint16_t offset) const {
    if (base_ == nullptr || offset == 0xFFFF) return memory_->Read16(segment_, offset);
    return static_cast<uint16_t>(base_[offset] | base_[offset + 1] << 8);
  }
  void SetWord(uint16_t offset, uint16_t value) {
    if (base_ == nullptr || offset == 0xFFFF) {
      memory_->Write16(segment_, offset, value);
      return;
    }
    base_[offset] = static_cast<uint8_t>(value);
    base_[offset + 1] = static_cast<uint8_t>(value >> 8);
  }

 private:
  Memory* memory_;
  uint16_t segment_;
  uint8_t* base_;  // the segment's first byte in the image, or nullptr when the segment wraps
};

}  // namespace basic
