// Listing: the line ranges of LIST, LLIST and DELETE, and the detokenizer that turns a
// ProgramLine back into text (also used to write ASCII program files).
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// What a range is parsed for: DELETE needs a range, LLIST may have a page length after it.
enum class ListingMode { kDelete, kScreen, kPrinter };

// From the line at `first` up to (not including) the line at `end`; empty when they are equal.
struct LineRange {
  uint16_t first = 0;
  uint16_t end = 0;
  bool Empty() const { return first == end; }
};

// Parse range at the TextPointer, after unresolving every line reference of the program.
// Raises Illegal function call (no range for DELETE) and, except in printer mode, Syntax
// error for anything after the range.
LineRange ParseRange(Interpreter& interpreter, ListingMode mode);

// Longest detokenized text; the line buffer holds it, a carriage return and a line feed.
constexpr uint16_t kMaxListedText = 319;

struct DetokenizedLine {
  uint16_t length = 0;    // bytes in the line buffer, carriage return and line feed included
  bool overflow = false;  // the text was cut at 319 characters (Line buffer overflow)
};

// Detokenize line: writes the text of the line at `address`, then CR LF, into the line buffer.
DetokenizedLine DetokenizeLine(Interpreter& interpreter, uint16_t address);

}  // namespace basic
