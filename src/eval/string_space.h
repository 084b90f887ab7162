// String space: the StringDescriptor, permanent strings at the top of the VariableSegment with
// the hole table of freed places, best-fit reuse, compaction, the temporary area of the
// evaluator, removal of variables and arrays, and the machine-stack check.
//
//   VariableSegment, low to high:
//   +--------+-----------+-----------+------------+--------------------------------------+
//   | header | variables | temporary |    free    | permanent strings, packed downward,  |
//   | 0-1E7  | and array | strings   |            | with holes (listed in the hole table) |
//   |        | headers   |           |            |                                      |
//   +--------+-----------+-----------+------------+--------------------------------------+
//            01E8    variable end  temporary top  limit                       last usable
//
// Holes lie only above the limit. The hole table (header 0E8h) lists them in ascending order
// of offset; touching holes are merged while the merged length stays at most 255. A hole
// next to the limit is not given back until the compactor runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/work_area.h"
#include "errors/basic_error.h"
#include "eval/hole_table.h"
#include "eval/registers.h"
#include "eval/short_copy.h"
#include "eval/variable_segment.h"
#include "platform/memory.h"
#include "platform/segment_view.h"

namespace basic {

class Interpreter;

// View of a 4-byte descriptor: length, location (0 = in the string space; else a FIELD
// variable's record buffer in the WorkArea, never freed or moved), offset of the first byte.
class StringDescriptor {
 public:
  static constexpr uint16_t kBytes = 4;

  StringDescriptor(Memory& memory, uint16_t segment, uint16_t offset)
      : memory_(memory), segment_(segment), offset_(offset) {}

  struct Fields {
    uint8_t length;
    uint8_t location;
    uint16_t text;
  };

  uint8_t length() const { return memory_.Read8(segment_, offset_); }
  uint8_t location() const { return memory_.Read8(segment_, static_cast<uint16_t>(offset_ + 1)); }
  uint16_t text() const { return memory_.Read16(segment_, static_cast<uint16_t>(offset_ + 2)); }
  // All four bytes in one go.
  Fields Read() const {
    if (const uint8_t* bytes = Direct()) {
      return {bytes[0], bytes[1], SegmentView::LoadWord(bytes + 2)};
    }
    return {length(), location(), text()};
  }
  void Set(uint8_t length, uint8_t location, uint16_t text) {
    if (uint8_t* bytes = Direct()) {
      bytes[0] = length;
      bytes[1] = location;
      SegmentView::StoreWord(bytes + 2, text);
      return;
    }
    memory_.Store8(segment_, offset_, length);
    memory_.Store8(segment_, static_cast<uint16_t>(offset_ + 1), location);
    memory_.Store16(segment_, static_cast<uint16_t>(offset_ + 2), text);
  }
  uint16_t segment() const { return segment_; }
  uint16_t offset() const { return offset_; }

  // The descriptor's bytes on the host when they wrap neither within the segment nor at the end
  // of the image (the usual case), else nullptr: then each byte goes through the masked
  // accessors.
  uint8_t* Direct() const {
    uint8_t* const base = memory_.SegmentBase(segment_);
    return base != nullptr && offset_ <= 0x10000 - kBytes ? base + offset_ : nullptr;
  }

 private:
  Memory& memory_;
  uint16_t segment_;
  uint16_t offset_;
};

// Copies `count` string bytes from the linear address `from` to segment:offset exactly as a
// byte loop over linear addresses does (every address masked to the image), first byte first
// or last byte first. Runs that neither overlap nor wrap at the end of the segment or of the
// image, the usual case, are one block copy, which gives the same bytes in either order.
enum class CopyOrder { kFirstByteFirst, kLastByteFirst };
inline void CopyStringBytes(Memory& memory, uint32_t from, uint16_t segment, uint16_t offset,
                            uint16_t count, CopyOrder order = CopyOrder::kFirstByteFirst) {
  const uint32_t to = Memory::Linear(segment, offset);
  if (from + count <= Memory::kSize && to + count <= Memory::kSize &&
      uint32_t{offset} + count <= 0x10000 && (from + count <= to || to + count <= from)) {
    size_t available = 0;
    const uint8_t* const source = memory.Span(from, &available);
    // The usual segment lies whole in the image: its bytes are written straight.
    if (uint8_t* const base = memory.SegmentBase(segment)) {
      std::memcpy(base + offset, source, count);
    } else {
      memory.StoreCopyIn(segment, offset, source, count);
    }
    return;
  }
  if (order == CopyOrder::kFirstByteFirst) {
    for (uint32_t i = 0; i < count; ++i) memory.Store8(to + i, memory.Read8(from + i));
  } else {
    for (uint32_t i = count; i-- > 0;) memory.Store8(to + i, memory.Read8(from + i));
  }
}

// The size of the variable-area entry whose type byte is at `type_byte`, from its link word to
// its end: a simple variable, a function entry or an array header.
uint16_t EntrySize(const Memory& memory, uint16_t segment, uint16_t type_byte);

class StringSpace {
 public:
  explicit StringSpace(Interpreter& interpreter);

  // A descriptor at segment:offset (a variable's value or an array element).
  StringDescriptor Descriptor(uint16_t segment, uint16_t offset) const {
    return StringDescriptor(memory_, segment, offset);
  }

  // Stores a copy of `value` (any segment) into the descriptor: frees the old value, reuses a
  // hole by best fit or places the string below the limit, compacting once when needed.
  // Error 7 when it does not fit; the descriptor is then the empty string.
  // Inline: every string LET passes here.
  void AssignString(StringDescriptor target, const StringResult& value) {
    if (!TryAssignString(target, value)) Raise(ErrorCode::kOutOfMemory);
  }
  // The same without raising: false (and the empty string in the descriptor) when it does not
  // fit. For restoring values where an error is already on its way.
  bool TryAssignString(StringDescriptor target, const StringResult& value);
  // TryAssignString in its usual case, on the host bytes: the variable segment (`segment`, at
  // `base`) and the descriptor lie whole in the image, the value is not empty and the hole
  // table has room (fewer than 64 holes), so freeing the old value never compacts. False when
  // the string does not fit; the caller then empties the descriptor. The reads and writes are
  // those of the general path, in its order. Inline: every string LET passes here.
  [[gnu::always_inline]] bool AssignDirect(uint8_t* base, uint16_t segment, uint8_t* descriptor,
                                           const StringResult& value) {
    namespace vs = variable_segment;
    const uint8_t length = static_cast<uint8_t>(value.length);
    const uint8_t old_length = descriptor[0];
    const uint8_t old_location = descriptor[1];
    const uint16_t old_text = SegmentView::LoadWord(descriptor + 2);
    const uint16_t limit = SegmentView::LoadWord(base + vs::kLimit);
    hole_table::DirectHoles holes(base, SegmentView::LoadWord(base + vs::kHoleCount));
    if (old_length != 0 && old_location == 0 && old_text > limit) {
      hole_table::AddFreedHole(holes, old_length, old_text);
    }
    uint16_t place = hole_table::TakeBestHole(holes, length);
    if (place == 0) {
      // Just below the limit when it fits above the temporary top without compacting.
      if (int32_t{limit} - length >= int32_t{SegmentView::LoadWord(base + vs::kTemporaryTop)}) {
        place = static_cast<uint16_t>(limit - length + 1);
        SegmentView::StoreWord(base + vs::kLimit, static_cast<uint16_t>(limit - length));
      } else {
        VariableSegmentHeader h(memory_, segment);
        place = PlaceBelowLimit(h, length);
        if (place == 0) return false;
      }
    }
    // The source below the new place in the same segment, the usual temporary, is one block
    // copy; any other goes as the general path copies it.
    if (value.segment == segment && uint32_t{value.offset} + length <= place &&
        uint32_t{place} + length <= 0x10000) {
      CopyShortBytes(base + place, base + value.offset, length);
    } else {
      CopyStringBytes(memory_, Memory::Linear(value.segment, value.offset), segment, place, length,
                      CopyOrder::kLastByteFirst);
    }
    descriptor[0] = length;
    descriptor[1] = 0;
    SegmentView::StoreWord(descriptor + 2, place);
    return true;
  }
  // Makes the descriptor's string a hole (nothing for empty, FIELD or non-permanent strings).
  void FreeString(StringDescriptor target);
  // Closes every hole, moving strings up, and relocates every variable's descriptor.
  void CompactStrings();
  // Makes sure `bytes` are free above the temporary top (compacting once); returns the top.
  // Error 14 when there is no room.
  uint16_t ReserveTemporary(uint16_t bytes = 255) {
    const VariableSegmentHeader h = header();
    if (uint32_t{h.TemporaryTop()} + bytes <= h.Limit()) return h.TemporaryTop();
    return ReserveTemporaryCompacting(bytes);
  }
  // Inline: every evaluation reads and resets the top.
  uint16_t TemporaryTop() const { return header().TemporaryTop(); }
  void SetTemporaryTop(uint16_t top) { header().SetTemporaryTop(top); }
  // Releases every temporary string: the top goes back to the end of the variable area.
  void ReleaseTemporaries();
  // Adds `bytes` to the offset of every string-space string a variable or an array element
  // holds: the VariableSegment now begins that many bytes lower and its strings stayed where
  // they were (CHAIN).
  void ShiftStrings(uint16_t bytes);

  // Removes an array (its header's type-byte offset) with its data block, moving later blocks
  // down; or a simple variable entry. Both free their strings first.
  void RemoveArray(uint16_t entry);
  void RemoveVariable(uint16_t entry);

  // Error 27 unless `bytes` can be pushed on the machine stack without crossing its floor.
  void CheckStack(uint16_t bytes) const;

  // Bytes between the end of the variable area and the limit, plus one (FRE(2)); compacts
  // first.
  uint16_t FreeBytes();

 private:
  VariableSegmentHeader header() const {
    return VariableSegmentHeader(memory_, work_area_.VariableSegment());
  }
  // Places `length` bytes just below the limit (compacting once when needed) and moves the
  // limit down: their offset, or 0 when they do not fit.
  uint16_t PlaceBelowLimit(VariableSegmentHeader& h, uint8_t length);
  // ReserveTemporary when the room is not there yet: the checks, compacting once.
  uint16_t ReserveTemporaryCompacting(uint16_t bytes);
  // Whether freeing the descriptor's string makes a hole (not for an empty, FIELD or
  // non-permanent string); `freed` gets its fields. With the hole table full it compacts
  // first, so that the hole finds a place.
  bool Freeing(VariableSegmentHeader& h, StringDescriptor target, StringDescriptor::Fields& freed);
  // Records `length` freed bytes at `offset` in the hole table (not full), merging them with
  // the holes they touch.
  void AddHole(VariableSegmentHeader& h, uint16_t length, uint16_t offset);
  // Visits every string descriptor held by a variable or an array element.
  template <typename Visit>
  void ForEachDescriptor(Visit visit);
  // Cuts `bytes` at `entry_start` out of the variable area and repairs every chain.
  void CutEntry(uint16_t type_byte, uint16_t bytes);

  Interpreter& interpreter_;
  Memory& memory_;
  WorkArea& work_area_;
};

}  // namespace basic
