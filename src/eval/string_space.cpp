// String space: assignment with best-fit reuse of holes, freeing with merging, compaction with
// descriptor relocation, temporary reservations and the removal of variables and arrays.
#include "eval/string_space.h"

#include <cstring>

#include "core/interpreter.h"
#include "eval/hole_table.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "platform/segment_view.h"

namespace basic {

namespace vs = variable_segment;

namespace {

constexpr uint8_t kStringType = static_cast<uint8_t>(TypeCode::kString);
constexpr uint8_t kStringArrayType = kStringType | vs::kArrayMark;
using hole_table::AddFreedHole;
using hole_table::DirectHoles;
using hole_table::HoleLengthWord;
using hole_table::HoleOffsetWord;
using hole_table::TakeBestHole;

// The hole table through the masked accessors, for what DirectHoles does not cover.
class MaskedHoles {
 public:
  static constexpr bool kDirect = false;

  MaskedHoles(VariableSegmentHeader& h, Memory& memory) : h_(h), memory_(memory) {}

  // Read afresh every time: with a poked count, entries may overlay the header words.
  uint16_t count() const { return h_.HoleCount(); }
  uint16_t Length(uint16_t index) const { return h_.Word(HoleLengthWord(index)); }
  uint16_t Offset(uint16_t index) const { return h_.Word(HoleOffsetWord(index)); }
  void SetLength(uint16_t index, uint16_t length) { h_.SetWord(HoleLengthWord(index), length); }
  void SetOffset(uint16_t index, uint16_t offset) { h_.SetWord(HoleOffsetWord(index), offset); }
  void SetCount(uint16_t count) { h_.SetHoleCount(count); }
  void MoveEntries(uint16_t to, uint16_t from, uint16_t entries) {
    memory_.StoreMove(h_.segment(), HoleLengthWord(to), HoleLengthWord(from), size_t{4} * entries);
  }

 private:
  VariableSegmentHeader& h_;
  Memory& memory_;
};

// Runs `run` on the view of the hole table that fits.
template <typename Run>
auto WithHoles(Memory& memory, VariableSegmentHeader& h, Run run) {
  const uint16_t count = h.HoleCount();
  if (count <= vs::kMaxHoles) {
    if (uint8_t* const base = memory.SegmentBase(h.segment())) {
      DirectHoles holes(base, count);
      return run(holes);
    }
  }
  MaskedHoles holes(h, memory);
  return run(holes);
}

}  // namespace

uint16_t EntrySize(const Memory& memory, uint16_t segment, uint16_t type_byte) {
  const uint8_t type = memory.Read8(segment, type_byte);
  const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(type_byte + 1));
  const uint16_t value = static_cast<uint16_t>(type_byte + 2 + name_length);
  uint16_t value_bytes;
  if (type & vs::kArrayMark) {
    value_bytes = static_cast<uint16_t>(6 + 2 * memory.Read16(segment, value));
  } else if (type > static_cast<uint8_t>(TypeCode::kDouble)) {
    value_bytes = 4;  // function entry
  } else {
    value_bytes = ValueArea::SizeOf(static_cast<TypeCode>(type));
  }
  return static_cast<uint16_t>(4 + name_length + value_bytes);
}

StringSpace::StringSpace(Interpreter& interpreter)
    : interpreter_(interpreter),
      memory_(interpreter.memory()),
      work_area_(interpreter.work_area()) {}

// Inlined: every assignment passes here first.
[[gnu::always_inline]] inline bool StringSpace::Freeing(VariableSegmentHeader& h,
                                                        StringDescriptor target,
                                                        StringDescriptor::Fields& freed) {
  freed = target.Read();
  if (freed.length == 0 || freed.location != 0 || freed.text <= h.Limit()) return false;
  if (h.HoleCount() == vs::kMaxHoles) {
    CompactStrings();  // relocates `target` too
    freed = target.Read();
  }
  return true;
}

// A new string of `length` bytes just below the limit, compacting once when it does not fit:
// its offset, with the limit moved down; 0 when it does not fit even then.
uint16_t StringSpace::PlaceBelowLimit(VariableSegmentHeader& h, uint8_t length) {
  // Measured from the temporary top: live temporaries (an FN call's arguments and result)
  // are never overwritten; at statement level the top is the end of the variable area.
  auto fits = [&] { return int32_t{h.Limit()} - length >= int32_t{h.TemporaryTop()}; };
  if (!fits()) {
    CompactStrings();
    if (!fits()) return 0;
  }
  const uint16_t place = static_cast<uint16_t>(h.Limit() - length + 1);
  h.SetLimit(static_cast<uint16_t>(h.Limit() - length));
  return place;
}

bool StringSpace::TryAssignString(StringDescriptor target, const StringResult& value) {
  const uint16_t segment = work_area_.VariableSegment();
  if (uint8_t* const base = memory_.SegmentBase(segment)) {
    uint8_t* const descriptor = target.Direct();
    const uint16_t count = SegmentView::LoadWord(base + vs::kHoleCount);
    if (descriptor != nullptr && count < vs::kMaxHoles) {
      if (value.length != 0) {
        if (AssignDirect(base, segment, descriptor, value)) return true;
        target.Set(0, 0, 0);
        return false;
      }
      // The empty string: the old value becomes a hole (the table has room), nothing is
      // placed.
      const uint8_t old_length = descriptor[0];
      const uint16_t old_text = SegmentView::LoadWord(descriptor + 2);
      if (old_length != 0 && descriptor[1] == 0 &&
          old_text > SegmentView::LoadWord(base + vs::kLimit)) {
        DirectHoles holes(base, count);
        AddFreedHole(holes, old_length, old_text);
      }
      descriptor[0] = 0;
      descriptor[1] = 0;
      SegmentView::StoreWord(descriptor + 2, value.offset);
      return true;
    }
  }
  VariableSegmentHeader h = header();
  StringDescriptor::Fields freed;
  const bool frees = Freeing(h, target, freed);
  const uint8_t length = static_cast<uint8_t>(value.length);
  if (length == 0) {
    if (frees) AddHole(h, freed.length, freed.text);
    target.Set(0, 0, value.offset);
    return true;
  }
  // The old value becomes a hole and the new one looks for a hole, in one view of the table.
  uint16_t place = WithHoles(memory_, h, [&](auto& holes) {
    if (frees) AddFreedHole(holes, freed.length, freed.text);
    return TakeBestHole(holes, length);
  });
  if (place == 0) {
    place = PlaceBelowLimit(h, length);
    if (place == 0) {
      target.Set(0, 0, 0);
      return false;
    }
  }
  // Last byte first: the source may lie in the temporary area just below the new place.
  CopyStringBytes(memory_, Memory::Linear(value.segment, value.offset), h.segment(), place, length,
                  CopyOrder::kLastByteFirst);
  target.Set(length, 0, place);
  return true;
}

void StringSpace::FreeString(StringDescriptor target) {
  VariableSegmentHeader h = header();
  StringDescriptor::Fields freed;
  if (Freeing(h, target, freed)) AddHole(h, freed.length, freed.text);
}

void StringSpace::AddHole(VariableSegmentHeader& h, uint16_t length, uint16_t offset) {
  WithHoles(memory_, h, [&](auto& holes) { AddFreedHole(holes, length, offset); });
}

template <typename Visit>
void StringSpace::ForEachDescriptor(Visit visit) {
  Memory& memory = interpreter_.memory();
  VariableSegmentHeader h = header();
  const uint16_t segment = h.segment();
  const uint16_t end = h.VariableEnd();
  for (uint16_t start = vs::kVariableArea; start < end;) {
    const uint16_t type_byte = static_cast<uint16_t>(start + 2);
    const uint8_t type = memory.Read8(segment, type_byte);
    const uint16_t size = EntrySize(memory, segment, type_byte);
    if (size < 6) return;  // a corrupted area (POKE) ends the walk rather than looping
    if (type == kStringType) {
      const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(type_byte + 1));
      visit(StringDescriptor(memory, segment, static_cast<uint16_t>(type_byte + 2 + name_length)));
    } else if (type == kStringArrayType) {
      const ArrayBlock block = ArrayBlockOf(memory, segment, type_byte);
      for (uint32_t offset = 0; offset + 4 <= block.size; offset += 4) {
        visit(StringDescriptor(memory, block.paragraph, static_cast<uint16_t>(offset)));
      }
    }
    start = static_cast<uint16_t>(start + size);
  }
}

void StringSpace::CompactStrings() {
  VariableSegmentHeader h = header();
  Memory& memory = interpreter_.memory();
  const uint16_t segment = h.segment();
  const uint16_t count = h.HoleCount();
  if (count == 0) {
    h.SetHoleCount(0);
    return;
  }
  const uint16_t old_limit = h.Limit();
  const uint16_t last = interpreter_.work_area().Word(work_area::kVariableLastOffset);
  // Move every run of strings between holes up against the top, highest run first; each
  // hole's length word then records how far the strings just below it moved.
  int32_t top = last;
  int32_t destination = last;
  uint16_t shift = 0;
  auto move_run = [&](int32_t low) {
    const int32_t bytes = top - low + 1;
    if (bytes <= 0) return;
    memory.StoreMove(segment, static_cast<uint16_t>(destination - bytes + 1),
                     static_cast<uint16_t>(low), static_cast<size_t>(bytes));
    destination -= bytes;
  };
  for (int i = count - 1; i >= 0; --i) {
    const uint16_t hole_length = h.Word(HoleLengthWord(static_cast<uint16_t>(i)));
    const uint16_t hole_offset = h.Word(HoleOffsetWord(static_cast<uint16_t>(i)));
    move_run(hole_offset + hole_length);
    shift = static_cast<uint16_t>(shift + hole_length);
    h.SetWord(HoleLengthWord(static_cast<uint16_t>(i)), shift);
    top = hole_offset - 1;
  }
  move_run(old_limit + 1);
  h.SetLimit(static_cast<uint16_t>(destination));
  // Only strings of the string space move; a descriptor pointing below the old limit (a
  // function parameter bound to a temporary argument) keeps its place.
  ForEachDescriptor([&](StringDescriptor descriptor) {
    if (descriptor.length() == 0 || descriptor.location() != 0) return;
    const uint16_t text = descriptor.text();
    if (text <= old_limit) return;
    for (uint16_t i = 0; i < count; ++i) {
      if (h.Word(HoleOffsetWord(i)) > text) {
        descriptor.Set(descriptor.length(), 0,
                       static_cast<uint16_t>(text + h.Word(HoleLengthWord(i))));
        break;
      }
    }
  });
  h.SetHoleCount(0);
}

uint16_t StringSpace::ReserveTemporaryCompacting(uint16_t bytes) {
  VariableSegmentHeader h = header();
  const uint32_t end = uint32_t{h.TemporaryTop()} + bytes;
  if (end > 0xFFFF) Raise(ErrorCode::kOutOfStringSpace);
  if (end > h.Limit()) {
    CompactStrings();
    if (end > h.Limit()) Raise(ErrorCode::kOutOfStringSpace);
  }
  return h.TemporaryTop();
}

void StringSpace::ShiftStrings(uint16_t bytes) {
  ForEachDescriptor([&](StringDescriptor descriptor) {
    if (descriptor.length() == 0 || descriptor.location() != 0) return;
    descriptor.Set(descriptor.length(), 0, static_cast<uint16_t>(descriptor.text() + bytes));
  });
}

void StringSpace::ReleaseTemporaries() {
  VariableSegmentHeader h = header();
  h.SetTemporaryTop(h.VariableEnd());
}

void StringSpace::CutEntry(uint16_t type_byte, uint16_t bytes) {
  interpreter_.variables().InvalidateLookups();
  Memory& memory = interpreter_.memory();
  VariableSegmentHeader h = header();
  const uint16_t segment = h.segment();
  const uint16_t removed_link = memory.Read16(segment, static_cast<uint16_t>(type_byte - 2));
  // Repair the links on the old layout first: a link that jumps over the entry shrinks by its
  // size, the one that led to it now leads to its successor.
  for (int chain = 0; chain < 52; ++chain) {
    const uint16_t head_word = static_cast<uint16_t>(vs::kSimpleChains + 2 * chain);
    uint16_t link_word = head_word;
    uint16_t from = vs::kVariableArea;
    uint16_t link = h.Word(head_word);
    while (link != 0) {
      const uint16_t to = static_cast<uint16_t>(from + link);
      if (to == type_byte) {
        const uint16_t new_link =
            removed_link == 0 ? 0 : static_cast<uint16_t>(link + removed_link - bytes);
        h.SetWord(link_word, new_link);
        break;
      }
      if (from < type_byte && to > type_byte) {
        h.SetWord(link_word, static_cast<uint16_t>(link - bytes));
        break;  // everything further on lies above the entry and keeps its distances
      }
      if (from > type_byte) break;
      link_word = static_cast<uint16_t>(to - 2);
      from = to;
      link = h.Word(link_word);
    }
  }
  const uint16_t start = static_cast<uint16_t>(type_byte - 2);
  const uint16_t end = h.VariableEnd();
  memory.Move(segment, start, static_cast<uint16_t>(start + bytes),
              static_cast<size_t>(end - start - bytes));
  h.SetVariableEnd(static_cast<uint16_t>(end - bytes));
  h.SetTemporaryTop(static_cast<uint16_t>(h.TemporaryTop() - bytes));
}

void StringSpace::RemoveVariable(uint16_t entry) {
  Memory& memory = interpreter_.memory();
  const uint16_t segment = header().segment();
  if (memory.Read8(segment, entry) == kStringType) {
    const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(entry + 1));
    FreeString(StringDescriptor(memory, segment, static_cast<uint16_t>(entry + 2 + name_length)));
  }
  CutEntry(entry, EntrySize(memory, segment, entry));
}

void StringSpace::RemoveArray(uint16_t entry) {
  Memory& memory = interpreter_.memory();
  VariableSegmentHeader h = header();
  const uint16_t segment = h.segment();
  const ArrayBlock block = ArrayBlockOf(memory, segment, entry);
  if (memory.Read8(segment, entry) == kStringArrayType) {
    for (uint32_t offset = 0; offset + 4 <= block.size; offset += 4) {
      FreeString(StringDescriptor(memory, block.paragraph, static_cast<uint16_t>(offset)));
    }
  }
  const uint16_t paragraphs = static_cast<uint16_t>((block.size + 15u) / 16u);
  // Later arrays' blocks move down by the freed paragraphs, in address order.
  const uint16_t end = h.VariableEnd();
  for (uint16_t start = static_cast<uint16_t>(entry - 2 + EntrySize(memory, segment, entry));
       start < end;) {
    const uint16_t type_byte = static_cast<uint16_t>(start + 2);
    const uint16_t size = EntrySize(memory, segment, type_byte);
    if (size < 6) break;
    if (memory.Read8(segment, type_byte) & vs::kArrayMark) {
      const ArrayBlock later = ArrayBlockOf(memory, segment, type_byte);
      const uint16_t moved = static_cast<uint16_t>(later.paragraph - paragraphs);
      const uint32_t from = Memory::Linear(later.paragraph, 0);
      const uint32_t to = Memory::Linear(moved, 0);
      const uint32_t bytes = (later.size + 15u) / 16u * 16u;
      for (uint32_t i = 0; i < bytes; ++i) memory.Write8(to + i, memory.Read8(from + i));
      memory.Write16(segment, later.paragraph_field, moved);
    }
    start = static_cast<uint16_t>(start + size);
  }
  h.SetNextFreeParagraph(static_cast<uint16_t>(h.NextFreeParagraph() - paragraphs));
  CutEntry(entry, EntrySize(memory, segment, entry));
}

void StringSpace::CheckStack(uint16_t bytes) const { interpreter_.stack().Check(bytes); }

uint16_t StringSpace::FreeBytes() {
  CompactStrings();
  VariableSegmentHeader h = header();
  return static_cast<uint16_t>(h.Limit() - h.VariableEnd() + 1);
}

}  // namespace basic
