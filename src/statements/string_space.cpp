// String space: assignment with best-fit reuse of holes, freeing with merging, compaction with
// descriptor relocation, temporary reservations and the removal of variables and arrays.
#include "statements/string_space.h"

#include "core/interpreter.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"

namespace basic {

namespace vs = variable_segment;

namespace {

constexpr uint8_t kStringType = static_cast<uint8_t>(TypeCode::kString);
// An array entry carries its element type and the array mark in one type byte, so string arrays
// are matched by comparing the whole byte.
constexpr uint8_t kStringArrayType = kStringType | vs::kArrayMark;
// Touching holes are merged only while their sum stays within this length, so two neighbours in
// the table may touch without being one hole.
constexpr uint16_t kLongestHole = 255;

// Each hole takes four bytes in the table, a length word and then an offset word: hole 3 has its
// length at kHoleTable + 12 and its offset at kHoleTable + 14.
uint16_t HoleLengthWord(uint16_t index) { return static_cast<uint16_t>(vs::kHoleTable + 4 * index); }
uint16_t HoleOffsetWord(uint16_t index) { return static_cast<uint16_t>(HoleLengthWord(index) + 2); }

// Bytes of the entry whose type byte is at `type_byte` (from its link word to its end).
uint16_t EntrySize(const Memory& memory, uint16_t segment, uint16_t type_byte) {
  const uint8_t type = memory.Read8(segment, type_byte);
  const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(type_byte + 1));
  const uint16_t value = static_cast<uint16_t>(type_byte + 2 + name_length);
  uint16_t value_bytes;
  if (type & vs::kArrayMark) {
    // A dimension count word, one word for each dimension, then the data size and paragraph words:
    // 6 + 2 * count bytes. The elements lie outside the entry, in the array's own block.
    value_bytes = static_cast<uint16_t>(6 + 2 * memory.Read16(segment, value));
  } else if (type > static_cast<uint8_t>(TypeCode::kDouble)) {
    value_bytes = 4;  // function entry
  } else {
    value_bytes = ValueArea::SizeOf(static_cast<TypeCode>(type));
  }
  return static_cast<uint16_t>(4 + name_length + value_bytes);
}

// The data size and paragraph fields of the array entry at `type_byte`.
struct ArrayBlock {
  // The data size in bytes, not rounded up to paragraphs.
  uint16_t size;
  uint16_t paragraph;
  // Offset of the paragraph word inside the entry, kept so that RemoveArray can rewrite it after
  // moving the block.
  uint16_t paragraph_field;
};
ArrayBlock ArrayBlockOf(const Memory& memory, uint16_t segment, uint16_t type_byte) {
  const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(type_byte + 1));
  const uint16_t value = static_cast<uint16_t>(type_byte + 2 + name_length);
  const uint16_t size_field = static_cast<uint16_t>(value + 2 + 2 * memory.Read16(segment, value));
  const uint16_t paragraph_field = static_cast<uint16_t>(size_field + 2);
  return {memory.Read16(segment, size_field), memory.Read16(segment, paragraph_field),
          paragraph_field};
}

}  // namespace

StringSpace::StringSpace(Interpreter& interpreter)
    : interpreter_(interpreter),
      memory_(interpreter.memory()),
      work_area_(interpreter.work_area()) {}

StringDescriptor StringSpace::Descriptor(uint16_t segment, uint16_t offset) const {
  return StringDescriptor(interpreter_.memory(), segment, offset);
}

// When this raises, the old value is already gone and the target is an empty string.
void StringSpace::AssignString(StringDescriptor target, const StringResult& value) {
  if (!TryAssignString(target, value)) Raise(ErrorCode::kOutOfMemory);
}

// Tries the cheapest place first: a hole, then the free gap below the limit, then that gap again
// after compaction. Returns false only when even compaction leaves too little room.
bool StringSpace::TryAssignString(StringDescriptor target, const StringResult& value) {
  // Freeing the old text first puts its bytes among the holes on offer to the new value.
  FreeString(target);
  const uint8_t length = static_cast<uint8_t>(value.length);
  // An empty string takes no string space, so neither the holes nor the limit change.
  if (length == 0) {
    target.Set(0, 0, value.offset);
    return true;
  }
  Memory& memory = interpreter_.memory();
  VariableSegmentHeader h = header();
  const uint16_t segment = h.segment();
  uint16_t place = TakeHole(length);
  if (place == 0) {
    // Measured from the temporary top: live temporaries (an FN call's arguments and result)
    // are never overwritten; at statement level the top is the end of the variable area.
    auto fits = [&] { return int32_t{h.Limit()} - length >= int32_t{h.TemporaryTop()}; };
    if (!fits()) {
      CompactStrings();
      if (!fits()) {
        // The old text was freed above, so the descriptor is emptied rather than left pointing at
        // bytes that another string may take.
        target.Set(0, 0, 0);
        return false;
      }
    }
    // The limit is the last free byte and strings grow downwards from it: with a limit of 5000 and
    // a length of 10 the text takes 4991 to 5000 and the new limit is 4990.
    place = static_cast<uint16_t>(h.Limit() - length + 1);
    h.SetLimit(static_cast<uint16_t>(h.Limit() - length));
  }
  // Last byte first: the source may lie in the temporary area just below the new place.
  const uint32_t source = Memory::Linear(value.segment, value.offset);
  const uint32_t destination = Memory::Linear(segment, place);
  size_t available = 0;
  const uint8_t* source_bytes = memory.Span(source, &available);
  // The block copy needs runs that do not overlap, a source readable in one span and a destination
  // that stays within its segment and within memory; anything else takes the byte loop.
  const bool apart = source + length <= destination || destination + length <= source;
  if (apart && available >= length && uint32_t{place} + length <= 0x10000 &&
      destination + length <= Memory::kSize) {
    // Neither run wraps and they do not overlap: one block copy does the same.
    memory.CopyIn(segment, place, source_bytes, length);
  } else {
    for (uint32_t i = length; i-- > 0;) memory.Write8(destination + i, memory.Read8(source + i));
  }
  target.Set(length, 0, place);
  return true;
}

// Returns the offset of the place taken, or 0 when no hole is long enough. An exact fit ends the
// search at once; otherwise the shortest sufficient hole wins, and among equals the one with the
// highest index.
uint16_t StringSpace::TakeHole(uint8_t length) {
  VariableSegmentHeader h = header();
  const uint16_t count = h.HoleCount();
  uint16_t best = count;
  // Above any length a hole can have, so the first one that is long enough is always accepted.
  uint16_t best_length = 0xFFFF;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t hole = h.Word(HoleLengthWord(i));
    if (hole == length) {
      best = i;
      best_length = hole;
      break;
    }
    if (hole > length && hole <= best_length) {
      best = i;
      best_length = hole;
    }
  }
  if (best == count) return 0;
  const uint16_t offset = h.Word(HoleOffsetWord(best));
  if (best_length == length) {
    RemoveHole(best);
  } else {
    // The string takes the low end and the hole keeps the rest: 5 bytes out of 20 at 6000 return
    // 6000 and leave 15 at 6005. The hole's offset only grows within its old extent, so the table
    // stays in address order.
    h.SetWord(HoleLengthWord(best), static_cast<uint16_t>(best_length - length));
    h.SetWord(HoleOffsetWord(best), static_cast<uint16_t>(offset + length));
  }
  return offset;
}

// Opens a gap by moving the entries from `index` on up by one. The caller picks the index that
// keeps the offsets ascending and makes sure the table has room.
void StringSpace::InsertHole(uint16_t index, uint16_t length, uint16_t offset) {
  VariableSegmentHeader h = header();
  const uint16_t count = h.HoleCount();
  interpreter_.memory().Move(h.segment(), HoleLengthWord(index + 1), HoleLengthWord(index),
                             4u * (count - index));
  h.SetWord(HoleLengthWord(index), length);
  h.SetWord(HoleOffsetWord(index), offset);
  h.SetHoleCount(static_cast<uint16_t>(count + 1));
}

// Closes the gap by moving the later entries down: removing hole 2 of 5 moves two entries, 8
// bytes.
void StringSpace::RemoveHole(uint16_t index) {
  VariableSegmentHeader h = header();
  const uint16_t count = h.HoleCount();
  interpreter_.memory().Move(h.segment(), HoleLengthWord(index), HoleLengthWord(index + 1),
                             4u * (count - index - 1));
  h.SetHoleCount(static_cast<uint16_t>(count - 1));
}

// Turns the string's bytes into a hole, or lengthens a neighbour with them. The descriptor itself
// is not cleared; the caller overwrites or discards it.
void StringSpace::FreeString(StringDescriptor target) {
  VariableSegmentHeader h = header();
  // Text at or below the limit is not in string space, and an empty string owns no bytes; making a
  // hole of either would corrupt the table.
  if (target.length() == 0 || target.location() != 0 || target.text() <= h.Limit()) return;
  if (h.HoleCount() == vs::kMaxHoles) CompactStrings();  // relocates `target` too
  // Read only now, because a compaction just above may have changed the text offset.
  const uint16_t length = target.length();
  const uint16_t offset = target.text();
  const uint16_t count = h.HoleCount();
  // The last hole below the freed string.
  int below = count - 1;
  while (below >= 0 && h.Word(HoleOffsetWord(static_cast<uint16_t>(below))) >= offset) --below;
  uint16_t index;
  if (below >= 0) {
    index = static_cast<uint16_t>(below);
    const uint16_t hole_length = h.Word(HoleLengthWord(index));
    const uint16_t hole_offset = h.Word(HoleOffsetWord(index));
    // 10 free bytes at 6000 and a freed string of 5 at 6010 become one hole of 15. With 200 at
    // 6000 and 100 at 6200 the sum is too long, so the string gets its own entry.
    if (hole_offset + hole_length == offset && hole_length + length <= kLongestHole) {
      h.SetWord(HoleLengthWord(index), static_cast<uint16_t>(hole_length + length));
    } else {
      index = static_cast<uint16_t>(below + 1);
      InsertHole(index, length, offset);
    }
  } else {
    index = 0;
    InsertHole(0, length, offset);
  }
  // Merge with the holes above while they touch and the sum stays short enough.
  while (index + 1 < h.HoleCount()) {
    const uint16_t hole_length = h.Word(HoleLengthWord(index));
    const uint16_t hole_offset = h.Word(HoleOffsetWord(index));
    const uint16_t next_length = h.Word(HoleLengthWord(index + 1));
    if (hole_offset + hole_length != h.Word(HoleOffsetWord(index + 1)) ||
        hole_length + next_length > kLongestHole) {
      break;
    }
    h.SetWord(HoleLengthWord(index), static_cast<uint16_t>(hole_length + next_length));
    RemoveHole(static_cast<uint16_t>(index + 1));
  }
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

// Leaves one free gap and an empty hole table. It relies on the holes being in address order. Any
// text offset read from a descriptor before this call may be stale afterwards.
void StringSpace::CompactStrings() {
  VariableSegmentHeader h = header();
  Memory& memory = interpreter_.memory();
  const uint16_t segment = h.segment();
  const uint16_t count = h.HoleCount();
  // Without holes the strings already lie packed between the limit and the top.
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
    // Nothing lies between two touching holes, or above a hole that reaches the top.
    if (bytes <= 0) return;
    memory.Move(segment, static_cast<uint16_t>(destination - bytes + 1), static_cast<uint16_t>(low),
                static_cast<size_t>(bytes));
    destination -= bytes;
  };
  // With a top of 1000, a limit of 899 and holes of 10 at 920 and 5 at 960, the run 965 to 1000
  // stays, 930 to 959 moves up by 5 and 900 to 919 by 15. The length words become 15 and 5, and
  // the limit becomes 914.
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
      // The first hole above the text gives its shift: in the example above, text at 940 meets the
      // hole at 960 and moves to 945. Text above the last hole finds none and stays.
      if (h.Word(HoleOffsetWord(i)) > text) {
        descriptor.Set(descriptor.length(), 0, static_cast<uint16_t>(text + h.Word(HoleLengthWord(i))));
        break;
      }
    }
  });
  // The length words now hold shifts, so the table must be emptied before it is used for holes
  // again.
  h.SetHoleCount(0);
}

// Makes sure `bytes` fit between the temporary top and the limit, and returns the current top. The
// top is not advanced here.
uint16_t StringSpace::ReserveTemporaryCompacting(uint16_t bytes) {
  VariableSegmentHeader h = header();
  const uint32_t end = uint32_t{h.TemporaryTop()} + bytes;
  if (end > 0xFFFF) Raise(ErrorCode::kOutOfStringSpace);
  if (end > h.Limit()) {
    CompactStrings();
    // Compaction raises the limit but leaves the temporary top alone, so `end` still holds for the
    // second test.
    if (end > h.Limit()) Raise(ErrorCode::kOutOfStringSpace);
  }
  return h.TemporaryTop();
}

void StringSpace::ReleaseTemporaries() {
  VariableSegmentHeader h = header();
  h.SetTemporaryTop(h.VariableEnd());
}

// Removes the `bytes` of one entry from the variable area and closes the gap. Text and array data
// the entry refers to must be dealt with beforehand.
void StringSpace::CutEntry(uint16_t type_byte, uint16_t bytes) {
  // The entries above are about to move, so remembered lookups would point to the wrong places.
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
        // Links are distances between type bytes. With 20 to the entry, 30 on to its successor and
        // 16 bytes removed, the new link is 34. A removed link of 0 marks the chain's end, which
        // passes to the predecessor.
        const uint16_t new_link = removed_link == 0
                                      ? 0
                                      : static_cast<uint16_t>(link + removed_link - bytes);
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
    // Freed while the entry is still whole: the descriptor lies inside it, and FreeString may
    // compact, which walks the whole variable area.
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
    // The strings go first, while the block and all entries are still in place for a compaction
    // that FreeString may start.
    for (uint32_t offset = 0; offset + 4 <= block.size; offset += 4) {
      FreeString(StringDescriptor(memory, block.paragraph, static_cast<uint16_t>(offset)));
    }
  }
  // Blocks occupy whole paragraphs, so 33 bytes of data free 3 of them.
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
      // Copied upwards from the first byte: the new place is lower and may overlap the old one, so
      // no byte is overwritten before it is read.
      for (uint32_t i = 0; i < bytes; ++i) memory.Write8(to + i, memory.Read8(from + i));
      // The entry must follow its block. String descriptors inside a moved block need no change,
      // as their text stays where it is.
      memory.Write16(segment, later.paragraph_field, moved);
    }
    start = static_cast<uint16_t>(start + size);
  }
  h.SetNextFreeParagraph(static_cast<uint16_t>(h.NextFreeParagraph() - paragraphs));
  // Last, because the walk above depends on the old entry layout.
  CutEntry(entry, EntrySize(memory, segment, entry));
}

void StringSpace::CheckStack(uint16_t bytes) const { interpreter_.stack().Check(bytes); }

// Compacts first, so that the holes count as free. Both ends are included: a limit of 5000 and a
// variable end of 3001 give 2000.
uint16_t StringSpace::FreeBytes() {
  CompactStrings();
  VariableSegmentHeader h = header();
  return static_cast<uint16_t>(h.Limit() - h.VariableEnd() + 1);
}

}  // namespace basic
