// The hole table of the string space on the host bytes of the variable segment, and the
// best-fit and freeing steps that every view of the table runs alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "eval/variable_segment.h"
#include "platform/segment_view.h"

namespace basic::hole_table {

constexpr uint16_t kLongestHole = 255;

inline uint16_t HoleLengthWord(uint16_t index) {
  return static_cast<uint16_t>(variable_segment::kHoleTable + 4 * index);
}
inline uint16_t HoleOffsetWord(uint16_t index) {
  return static_cast<uint16_t>(HoleLengthWord(index) + 2);
}

// The hole table: entries of a length word and an offset word from 0E8h in ascending offset
// order, the count (and the table-end word) in the header. DirectHoles views it on the host
// bytes, for a segment inside the image and a count of at most 64 (the table then stays within
// 0E8h..1EBh); the string space has a masked view for anything else, such as a count a program
// has poked. Both run the templates below.
class DirectHoles {
 public:
  static constexpr bool kDirect = true;

  DirectHoles(uint8_t* base, uint16_t count)
      : base_(base), table_(base + variable_segment::kHoleTable), count_(count) {}

  // Entries are addressed from the table's start in host arithmetic: with at most 64 entries
  // no index wraps within the segment, so these are the words HoleLengthWord names.
  uint16_t count() const { return count_; }
  uint16_t Length(uint16_t index) const {
    return SegmentView::LoadWord(table_ + 4 * size_t{index});
  }
  uint16_t Offset(uint16_t index) const {
    return SegmentView::LoadWord(table_ + 4 * size_t{index} + 2);
  }
  void SetLength(uint16_t index, uint16_t length) {
    SegmentView::StoreWord(table_ + 4 * size_t{index}, length);
  }
  void SetOffset(uint16_t index, uint16_t offset) {
    SegmentView::StoreWord(table_ + 4 * size_t{index} + 2, offset);
  }
  // The count and the table-end word together, as VariableSegmentHeader::SetHoleCount writes
  // them, straight into the segment's bytes.
  void SetCount(uint16_t count) {
    count_ = count;
    SegmentView::StoreWord(base_ + variable_segment::kHoleCount, count);
    SegmentView::StoreWord(base_ + variable_segment::kHoleTableEndWord,
                           static_cast<uint16_t>(variable_segment::kHoleTable + 4 * count));
  }
  // Most moves shift no entry or one, cheaper in registers than through a library call.
  void MoveEntries(uint16_t to, uint16_t from, uint16_t entries) {
    uint8_t* const target = table_ + 4 * size_t{to};
    const uint8_t* const source = table_ + 4 * size_t{from};
    if (entries == 1) {
      uint32_t entry;
      std::memcpy(&entry, source, sizeof entry);
      std::memcpy(target, &entry, sizeof entry);
    } else if (entries > 1) {
      std::memmove(target, source, size_t{4} * entries);
    }
  }

 private:
  uint8_t* base_;
  uint8_t* table_;
  uint16_t count_;
};

// Closes the entry at `index`: the entries above it move down by one.
template <typename Holes>
void RemoveEntry(Holes& holes, uint16_t index) {
  const uint16_t count = holes.count();
  holes.MoveEntries(index, static_cast<uint16_t>(index + 1),
                    static_cast<uint16_t>(count - index - 1));
  holes.SetCount(static_cast<uint16_t>(count - 1));
}

// Best fit for `length` bytes: the first hole of exactly that length, else the shortest longer
// one, the last of equally short ones. Returns its offset (the hole shrinks or goes) or 0.
// Inlined into its callers: almost every assignment passes here.
template <typename Holes>
[[gnu::always_inline]] inline uint16_t TakeBestHole(Holes& holes, uint8_t length) {
  const uint16_t count = holes.count();
  uint16_t best = count;
  uint16_t best_length = 0xFFFF;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t hole = holes.Length(i);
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
  const uint16_t offset = holes.Offset(best);
  if (best_length == length) {
    RemoveEntry(holes, best);
  } else {
    holes.SetLength(best, static_cast<uint16_t>(best_length - length));
    holes.SetOffset(best, static_cast<uint16_t>(offset + length));
  }
  return offset;
}

// Whether the hole at `index` touches the next one and the two fit in one hole.
template <typename Holes>
[[gnu::always_inline]] inline bool TouchesNext(const Holes& holes, uint16_t index) {
  const uint16_t next = static_cast<uint16_t>(index + 1);
  if (next >= holes.count()) return false;
  const uint16_t hole_length = holes.Length(index);
  return holes.Offset(index) + hole_length == holes.Offset(next) &&
         hole_length + holes.Length(next) <= kLongestHole;
}

// Merges the hole at `index` with the ones above it while they touch and fit. Out of line: a
// freed string seldom closes the gap between two holes, and the loop would crowd the
// registers of the usual path.
template <typename Holes>
[[gnu::noinline]] void MergeUpward(Holes& holes, uint16_t index) {
  do {
    const uint16_t next = static_cast<uint16_t>(index + 1);
    holes.SetLength(index, static_cast<uint16_t>(holes.Length(index) + holes.Length(next)));
    RemoveEntry(holes, next);
  } while (TouchesNext(holes, index));
}

// Records `length` freed bytes at `offset`: the hole just below grows when it ends there,
// else a new entry goes in after it; then the hole merges upward while the holes touch and
// the sum stays at most 255. Inlined into its callers: almost every assignment passes here.
template <typename Holes>
[[gnu::always_inline]] inline void AddFreedHole(Holes& holes, uint16_t length, uint16_t offset) {
  int below = holes.count() - 1;
  while (below >= 0 && holes.Offset(static_cast<uint16_t>(below)) >= offset) --below;
  uint16_t index = static_cast<uint16_t>(below + 1);
  bool grown = false;
  if (below >= 0) {
    const uint16_t lower_length = holes.Length(static_cast<uint16_t>(below));
    const uint16_t lower_offset = holes.Offset(static_cast<uint16_t>(below));
    if (lower_offset + lower_length == offset && lower_length + length <= kLongestHole) {
      index = static_cast<uint16_t>(below);
      holes.SetLength(index, static_cast<uint16_t>(lower_length + length));
      grown = true;
    }
  }
  if (!grown) {
    const uint16_t count = holes.count();
    if constexpr (Holes::kDirect) {
      // A new hole that merges at once with the one above it: inserting and then merging
      // would shift the entries up and back down again. The same bytes come from taking over
      // the upper entry, plus the copy of the last entry that the shifts leave beyond the end.
      if (index < count && offset + length == holes.Offset(index) &&
          length + holes.Length(index) <= kLongestHole) {
        holes.MoveEntries(count, static_cast<uint16_t>(count - 1), 1);
        holes.SetLength(index, static_cast<uint16_t>(length + holes.Length(index)));
        holes.SetOffset(index, offset);
        holes.SetCount(count);
        grown = true;
      }
    }
    if (!grown) {
      holes.MoveEntries(static_cast<uint16_t>(index + 1), index,
                        static_cast<uint16_t>(count - index));
      holes.SetLength(index, length);
      holes.SetOffset(index, offset);
      holes.SetCount(static_cast<uint16_t>(count + 1));
    }
  }
  if (TouchesNext(holes, index)) MergeUpward(holes, index);
}

}  // namespace basic::hole_table
