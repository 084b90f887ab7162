// Words of a record in emulated memory (a loop frame, a variable's value): straight in the host
// bytes when the record lies inside the image and its segment, otherwise through the view.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/segment_view.h"

namespace basic {

// The record's bytes in the image: one host access per field, kept in registers on hot paths.
struct RawWords {
  uint8_t* bytes;

  uint8_t Byte(uint16_t offset) const { return bytes[offset]; }
  void SetByte(uint16_t offset, uint8_t value) { bytes[offset] = value; }
  uint16_t Word(uint16_t offset) const { return SegmentView::LoadWord(bytes + offset); }
  void SetWord(uint16_t offset, uint16_t value) { SegmentView::StoreWord(bytes + offset, value); }
  // Two words, low first, as one access: a value written in two halves and soon read whole
  // would wait for both stores to reach the cache.
  uint32_t Long(uint16_t offset) const {
    if constexpr (std::endian::native == std::endian::little) {
      uint32_t value;
      std::memcpy(&value, bytes + offset, sizeof value);
      return value;
    } else {
      return uint32_t{Word(offset)} | uint32_t{Word(static_cast<uint16_t>(offset + 2))} << 16;
    }
  }
  void SetLong(uint16_t offset, uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes + offset, &value, sizeof value);
    } else {
      SetWord(offset, static_cast<uint16_t>(value));
      SetWord(static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16));
    }
  }
};

// The record at `origin` in a segment that wraps, or that the record runs off the end of.
struct ViewWords {
  SegmentView view;
  uint16_t origin;

  uint8_t Byte(uint16_t offset) const { return view.Byte(At(offset)); }
  void SetByte(uint16_t offset, uint8_t value) { view.SetByte(At(offset), value); }
  uint16_t Word(uint16_t offset) const { return view.Word(At(offset)); }
  void SetWord(uint16_t offset, uint16_t value) { view.SetWord(At(offset), value); }
  uint32_t Long(uint16_t offset) const {
    return uint32_t{Word(offset)} | uint32_t{Word(static_cast<uint16_t>(offset + 2))} << 16;
  }
  void SetLong(uint16_t offset, uint32_t value) {
    SetWord(offset, static_cast<uint16_t>(value));
    SetWord(static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16));
  }

 private:
  uint16_t At(uint16_t offset) const { return static_cast<uint16_t>(origin + offset); }
};

// The rare case of WithRecordWords, out of line so that the usual one stays small in its
// callers.
template <typename Action>
[[gnu::noinline]] auto WithViewWords(const SegmentView& segment, uint16_t origin, Action action) {
  return action(ViewWords{segment, origin});
}

// Runs `action` with the words of the `size`-byte record at `origin` in `segment`: RawWords
// when it lies wholly inside the image and its segment, ViewWords otherwise.
template <typename Action>
[[gnu::always_inline]] inline auto WithRecordWords(const SegmentView& segment, uint16_t origin,
                                                   uint16_t size, Action action) {
  if (segment.bytes() != nullptr && origin <= 0x10000 - size) [[likely]] {
    return action(RawWords{segment.bytes() + origin});
  }
  return WithViewWords(segment, origin, action);
}

}  // namespace basic
