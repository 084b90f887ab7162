// SegmentView: byte and word access to one 64 KiB segment of the memory image by offset, for
// the views of fixed records (WorkArea, VariableSegment header, machine stack) on hot paths.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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
      memory_->Store8(segment_, offset, value);
    }
  }
  uint16_t Word(uint16_t offset) const {
    const uint8_t* const base = base_;
    if (base == nullptr || offset == 0xFFFF) return memory_->Read16(segment_, offset);
    return LoadWord(base + offset);
  }
  void SetWord(uint16_t offset, uint16_t value) {
    uint8_t* const base = base_;
    if (base == nullptr || offset == 0xFFFF) {
      memory_->Store16(segment_, offset, value);
      return;
    }
    StoreWord(base + offset, value);
  }

  // The segment's first byte in the image, or nullptr when the segment wraps: for loops that
  // keep it in a register (a byte store through the view makes the compiler reload it).
  uint8_t* bytes() const { return base_; }

  // A little-endian word at host bytes: one access on a little-endian host.
  static uint16_t LoadWord(const uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
      uint16_t value;
      std::memcpy(&value, bytes, sizeof value);
      return value;
    } else {
      return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
  }
  static void StoreWord(uint8_t* bytes, uint16_t value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes, &value, sizeof value);
    } else {
      bytes[0] = static_cast<uint8_t>(value);
      bytes[1] = static_cast<uint8_t>(value >> 8);
    }
  }

 private:
  Memory* memory_;
  uint16_t segment_;
  uint8_t* base_;  // the segment's first byte in the image, or nullptr when the segment wraps
};

}  // namespace basic
