// The compiled forms of the expressions met in the program text, one slot per text position
// (direct-mapped). A slot holds while memory's write generation is the one it was made under:
// every counted write (the program text, the variable chains, a POKE, a loaded image) and every
// owner's change of the default types or the variable segment's place moves it on. An expression is
// compiled the second time it is met, so that text run once (or slots that keep evicting each
// other in a large program) pays little more than a note.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "accel/compiled_expression.h"
#include "accel/position_memo.h"

namespace basic {

class ExpressionCache {
 public:
  struct Slot {
    uint32_t generation = 0;  // 0: empty (generations start at 1)
    uint16_t position = 0;
    bool compiled = false;  // the expression holds its compiled form
    bool met_once = false;  // not compiled yet: it has been met once under this generation
    CompiledExpression expression;

    bool Holds(uint16_t at, uint32_t current_generation) const {
      return generation == current_generation && position == at;
    }
    // Holds and compiled, tested as one word: a compiled slot is never also noted as met once.
    bool Ready(uint16_t at, uint32_t current_generation) const {
      uint64_t key;
      std::memcpy(&key, this, sizeof key);
      return key == (uint64_t{current_generation} | uint64_t{at} << 32 | uint64_t{1} << 48);
    }
  };
  static_assert(offsetof(Slot, position) == 4 && offsetof(Slot, compiled) == 6 &&
                offsetof(Slot, met_once) == 7 && sizeof(bool) == 1);

  Slot& SlotFor(uint16_t position) { return table_.SlotFor(position); }
  void Forget() { table_.Forget(); }

 private:
  PositionMemo<Slot, 4096> table_;
};

}  // namespace basic
