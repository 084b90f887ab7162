// Forward scans over tokenized program text: stepping over one text item (strings, constants,
// function tokens and line references as units) and MatchScan, which finds the NEXT or WEND
// that belongs to the FOR or WHILE being executed, or the next DATA statement for READ.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// The number of bytes the item starting at `position` occupies: a whole string literal (up to
// and including its closing quote, or up to the line end), a constant with its value, a
// function token with its prefix, a line reference with its word, a double-byte character.
uint16_t TextItemLength(Interpreter& interpreter, uint16_t position);

// Where a scan stopped.
struct ScanMatch {
  bool found = false;
  uint16_t position = 0;  // just after the matching token (or the matching variable's comma)
  uint16_t line = 0;      // address of the ProgramLine that holds it
};

// Walks statement by statement from `position` on the line at `line`, counting `opening` and
// `closing` tokens (NEXT with a variable list closes one level per variable); stops at the
// closing token met at depth 0. With `opening` 0 it finds the next statement that begins with
// `closing` (READ's search for DATA). The scan goes on over following program lines, except
// after the direct-mode line or at the end of the program text.
ScanMatch MatchScan(Interpreter& interpreter, uint16_t position, uint16_t line, uint8_t opening,
                    uint8_t closing);

}  // namespace basic
