// RememberedLookups: for each place of the program text where a variable's name was looked up,
// what that lookup read and found, so that the next lookup there takes the entry without
// reading the name or searching its chain; and the operands and subscripts taken directly, a
// constant or a variable whose lookup is remembered, without the evaluator's grammar.
#pragma once

#include <cstdint>

#include "core/lookup_accelerator.h"
#include "accel/position_memo.h"
#include "eval/variables.h"

namespace basic {

class Interpreter;

class RememberedLookups final : public LookupAccelerator {
 public:
  explicit RememberedLookups(Interpreter& interpreter);

  // The lookups' seam (see LookupAccelerator): the remembered lookup at the TextPointer when
  // there is one, else the lookup read from the text and remembered.
  VariableRef Find(LookupMode mode) override;
  // A subscript that is one integer constant or one numeric variable whose lookup is
  // remembered.
  bool ReadSubscript(int16_t& value) override;
  // The evaluator's operand (ExpressionAccelerator::ReadOperand): an integer constant or a
  // simple variable whose lookup is remembered, at the TextPointer with no blank before it.
  bool ReadOperand();

  // The place of the simple variable whose lookup at `position` is remembered, and in `end`
  // the TextPointer that lookup leaves; nothing is read or written. exists() is false when no
  // simple-variable lookup is remembered there.
  VariableRef RememberedSimple(uint16_t position, uint16_t& end) const {
    const Lookup* known = Remembered(position);
    if (known == nullptr || known->array) return VariableRef{};
    end = known->end;
    return SimpleRef(*known);
  }

  // Empties the memory (the switch turned off, the generation come round).
  void Forget() { memo_.Forget(); }

 private:
  // A simple variable or an array found at a position of the program text: what its lookup
  // read and found, valid while the generation is the same (placing the variable segment anew
  // moves it on, so an entry of this generation is of this segment). Lookups are remembered,
  // never values: the value is always read from memory, and an array's subscripts are
  // evaluated and checked every time.
  struct Lookup {
    uint32_t generation = 0;  // 0: empty (the generation starts at 1)
    uint16_t position = 0;    // of the name's first letter
    uint16_t end = 0;         // the TextPointer after the name (an array: at its "(")
    uint16_t segment = 0;     // the VariableSegment then
    uint16_t entry = 0;       // the entry's type-byte offset
    uint8_t letter = 0;       // name buffer: letter index, type byte (no marks), name length
    uint8_t type = 0;
    uint8_t length = 0;
    bool array = false;
  };

  const Lookup* Remembered(uint16_t position) const {
    return memo_.Find(position, memory_.generation());
  }
  static VariableRef SimpleRef(const Lookup& known) {
    return VariableRef{known.segment, static_cast<uint16_t>(known.entry + 2 + known.length),
                       known.type, known.entry};
  }
  // Leaves the name buffer and the TextPointer as reading the remembered name does: the entry
  // holds the name's bytes.
  void TakeName(const Lookup& known);
  // Remembers the lookup of the name at `position`, which ended at `end` and found `ref`.
  void Learn(uint16_t position, uint16_t end, const VariableRef& ref);

  Interpreter& interpreter_;
  Memory& memory_;
  PositionMemo<Lookup, 512> memo_;
};

}  // namespace basic
