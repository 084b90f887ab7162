// The compiled forms of the string expressions met in the program text, one slot per text
// position (direct-mapped), valid under the same lookup generation and variable segment as
// the numeric forms of the expression cache.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "eval/compiled_concatenation.h"

namespace basic {

class ConcatenationCache {
 public:
  struct Slot {
    uint32_t generation = 0;  // 0: empty (lookup generations start at 1)
    uint16_t position = 0;
    uint16_t segment = 0;
    bool compiled = false;  // false: a string expression the compiled form does not cover
    CompiledConcatenation form;

    bool Holds(uint16_t at, uint32_t current_generation, uint16_t current_segment) const {
      return generation == current_generation && position == at && segment == current_segment;
    }
  };

  Slot& SlotFor(uint16_t position) { return slots_[position % kSlots]; }

 private:
  static constexpr uint16_t kSlots = 512;
  // All-zero slots are empty ones: from calloc, the pages are touched only as slots are used.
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
