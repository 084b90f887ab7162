// The compiled forms of the string expressions met in the program text, one slot per text
// position (direct-mapped), valid under the same write generation and variable segment as
// the numeric forms of the expression cache.
#pragma once

#include <cstdint>

#include "accel/compiled_concatenation.h"
#include "accel/position_memo.h"

namespace basic {

class ConcatenationCache {
 public:
  struct Slot {
    uint32_t generation = 0;  // 0: empty (generations start at 1)
    uint16_t position = 0;
    uint16_t segment = 0;
    bool compiled = false;  // false: a string expression the compiled form does not cover
    CompiledConcatenation form;

    bool Holds(uint16_t at, uint32_t current_generation, uint16_t current_segment) const {
      return generation == current_generation && position == at && segment == current_segment;
    }
  };

  Slot& SlotFor(uint16_t position) { return table_.SlotFor(position); }
  void Forget() { table_.Forget(); }

 private:
  PositionMemo<Slot, 512> table_;
};

}  // namespace basic
