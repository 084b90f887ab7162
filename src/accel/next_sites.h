// NextSites: what a NEXT statement at a text position found for its variable (or that it names
// none), remembered so that its next round skips the blanks and the lookup of the name.
#pragma once

#include <cstdint>

#include "accel/position_memo.h"

namespace basic {

// Entries are keyed by the position just after the NEXT token and stamped with memory's write
// generation, which every change to the program text, to the variable chains or to the place
// of the variable segment, and every counted write, moves on. Only NEXT statements inside the
// program text are remembered.
struct NextSite {
  uint32_t generation = 0;  // 0: empty (generations start at 1)
  // The name buffer's first four bytes as the lookup leaves them: the letter index word,
  // the type byte and the name length (of the name's bytes after its letter).
  uint32_t name_head = 0;
  uint16_t position = 0;  // just after the NEXT token
  uint16_t end = 0;       // the TextPointer after the name (or on the end of statement)
  uint16_t offset = 0;    // the loop variable's value in the VariableSegment
  uint16_t entry = 0;     // its entry's type byte; 0: the NEXT names no variable
  // Where a round that goes on leads, for the loop frame's line and position last seen
  // (0: none yet): the line the statement loop's scan from there leaves current (the
  // frame's own line, or the next one when the body starts on it) and the first byte of
  // the body's first statement. Text bytes alone decide them.
  uint16_t body_line = 0;
  uint16_t body_position = 0;
  uint16_t first_line = 0;
  uint16_t first_statement = 0;
  // The VariableSegment's bytes in the image (its place moves the generation on).
  uint8_t* variables = nullptr;

  uint8_t length() const { return static_cast<uint8_t>(name_head >> 24); }
};

class NextSites : public PositionMemo<NextSite, 64> {
 public:
  using Site = NextSite;
};

}  // namespace basic
