// PositionMemo: what was found for the text at a position (a compiled form, a loop's site, the
// end of a scan, a lookup), in a direct-mapped table, each entry stamped with memory's write
// generation. The checks every such memory needs are here once: an entry holds only for its own
// position and only while the generation is the one it was made under, and only program text
// is remembered (the direct line is rewritten by every typed line without a counted write).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "core/work_area.h"

namespace basic {

// `Entry` is trivially copyable and has `uint32_t generation` (0: empty; generations start at
// 1) and `uint16_t position`. A small table lies inside the memo, next to the code that reads
// it; a large one comes from calloc, whose zero pages the system hands out only as entries are
// first written, so a short run never pays for the whole table.
template <typename Entry, uint16_t kEntries>
class PositionMemo {
 public:
  // The entry of `position` made under `generation`, or nullptr; `matches` tells the rest of
  // an entry's key (its line, its closing token...) where the position alone is not the key.
  template <typename Matches>
  const Entry* Find(uint16_t position, uint32_t generation, Matches matches) const {
    const Entry& entry = entries_[position % kEntries];
    if (entry.generation != generation || entry.position != position || !matches(entry)) {
      return nullptr;
    }
    return &entry;
  }
  const Entry* Find(uint16_t position, uint32_t generation) const {
    return Find(position, generation, [](const Entry&) { return true; });
  }
  Entry* Find(uint16_t position, uint32_t generation) {
    return const_cast<Entry*>(static_cast<const PositionMemo&>(*this).Find(position, generation));
  }
  // Keeps `entry` (its generation and position set) when remembering is on and its position
  // lies in the program text of `work_area`.
  void Remember(const Entry& entry, const WorkArea& work_area) {
    if (!remembering_ || !InProgramText(entry.position, work_area)) return;
    entries_[entry.position % kEntries] = entry;
  }
  static bool InProgramText(uint16_t position, const WorkArea& work_area) {
    return position >= work_area.TextStart() && position < work_area.TextEnd();
  }

  // The slot `position` maps to, for memories that test and fill their entries themselves on
  // their hottest path (the compiled forms); the generation and position rules are theirs then.
  Entry& SlotFor(uint16_t position) { return entries_[position % kEntries]; }

  // Off: nothing more is remembered, so every run takes the plain path.
  void set_remembering(bool on) { remembering_ = on; }
  bool remembering() const { return remembering_; }
  // Empties every entry (when the generation comes round to its start again).
  void Forget() { std::memset(static_cast<void*>(&entries_[0]), 0, sizeof(Entry) * kEntries); }

 private:
  static_assert(std::is_trivially_copyable_v<Entry>);
  static constexpr bool kInline = sizeof(Entry) * kEntries <= 16384;

  struct HeapEntries {
    struct Free {
      void operator()(Entry* entries) const { std::free(entries); }
    };
    static Entry* Allocate() {
      void* entries = std::calloc(kEntries, sizeof(Entry));
      if (entries == nullptr) throw std::bad_alloc();
      return static_cast<Entry*>(entries);
    }
    Entry& operator[](size_t i) const { return entries[i]; }
    std::unique_ptr<Entry[], Free> entries{Allocate()};
  };
  struct InlineEntries {
    Entry& operator[](size_t i) { return entries[i]; }
    const Entry& operator[](size_t i) const { return entries[i]; }
    Entry entries[kEntries]{};
  };

  std::conditional_t<kInline, InlineEntries, HeapEntries> entries_;
  bool remembering_ = true;
};

}  // namespace basic
