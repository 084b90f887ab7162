// A direct-mapped table of slots keyed by text position, for the compiled forms. An all-zero
// slot is an empty one: the table comes from calloc, whose zero pages the system hands out only
// as slots are first written, so a short run never pays for the whole table.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace basic {

template <typename Slot, uint16_t kSlots>
class TextPositionTable {
 public:
  Slot& SlotFor(uint16_t position) { return slots_[position % kSlots]; }

 private:
  static_assert(std::is_trivially_copyable_v<Slot>);
  struct Free {
    void operator()(Slot* slots) const { std::free(slots); }
  };
  static Slot* Allocate() {
    void* slots = std::calloc(kSlots, sizeof(Slot));
    if (slots == nullptr) throw std::bad_alloc();
    return static_cast<Slot*>(slots);
  }

  std::unique_ptr<Slot[], Free> slots_{Allocate()};
};

}  // namespace basic
