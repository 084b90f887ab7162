// ForSites: what a FOR statement at a text position found before its loop runs (the matching
// NEXT, the loop variable, the variable at that NEXT), remembered so that running it again skips
// the scan and both lookups; a start, limit and step that are constants of the text are kept too.
#pragma once

#include <cstdint>

#include "accel/position_memo.h"
#include "numeric/number.h"

namespace basic {

// Entries are keyed by the position just after the FOR token and the line that holds it, and
// stamped with memory's write generation, which every change to the program text, to the
// variable chains or to the place of the variable segment, and every counted write, moves on. Only
// FOR statements inside the program text are remembered.
struct ForSite {
  uint32_t generation = 0;     // 0: empty (generations start at 1)
  uint16_t position = 0;       // just after the FOR token
  uint16_t line = 0;           // the line that holds it
  uint16_t next_position = 0;  // the matching NEXT: just after its token (or comma)
  uint16_t next_line = 0;      // and its line
  uint16_t after_next = 0;     // the TextPointer after a variable there, else next_position
  bool next_names_variable = false;
  uint16_t end = 0;     // the TextPointer after the loop variable's name
  uint16_t offset = 0;  // the loop variable's value in the VariableSegment
  uint16_t entry = 0;   // its entry's type byte
  uint8_t type = 0;     // its type byte (2 or 4)
  // The name buffer's first four bytes as the lookup leaves them: the letter index word,
  // the type byte and the name length (of the name's bytes after its letter).
  uint32_t name_head = 0;
  // The VariableSegment's bytes in the image (its place moves the generation on).
  uint8_t* variables = nullptr;
  // When the start, the limit and any step are each one constant of the text and the
  // statement ends at a ':' or the line's end: the TextPointer there, the three converted
  // to the loop variable's type as the frame and the variable take them, and the value the
  // last evaluation leaves in the Accumulator. They hold as long as the text does.
  bool constant_bounds = false;
  uint16_t body = 0;
  uint32_t start_bits = 0;
  uint32_t limit_bits = 0;
  uint32_t step_bits = 0;
  Number last_bound;
};

class ForSites : public PositionMemo<ForSite, 64> {
 public:
  using Site = ForSite;
  // The remembered site at `position` on `line`, or nullptr.
  const Site* Find(uint16_t position, uint16_t line, uint32_t generation) const {
    return PositionMemo::Find(position, generation,
                              [line](const Site& site) { return site.line == line; });
  }
};

}  // namespace basic
