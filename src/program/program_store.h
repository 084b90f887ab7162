// Program store: the tokenized lines in ascending order between the start- and end-of-text
// pointers, the last-line pointer, and the two forms of line reference in the text.
#pragma once

#include <cstdint>

#include "core/program_line.h"

namespace basic {

class Interpreter;

// Result of Find line.
struct LineSearch {
  bool found = false;
  uint16_t address = 0;          // the line if found, else the insertion point
  uint16_t previous_number = 0;  // number of the line before the insertion point, 0 if none
};

// Result of Count lines.
struct LineCount {
  uint16_t count = 0;
  uint16_t last_address = 0;  // the last counted line; the end of text when none
  uint16_t last_number = 0;
};

class ProgramStore {
 public:
  explicit ProgramStore(Interpreter& interpreter);

  // Clear program: no lines; end of text and last-line pointer at the start of text.
  void Clear();
  bool Empty() const;
  uint16_t TextStart() const;
  uint16_t TextEnd() const;
  // The line at a WorkArea address inside the program (or the tokenized line buffer).
  ProgramLine LineAt(uint16_t address) const;

  // Find line: the line numbered `number`, or where it would be inserted.
  LineSearch FindLine(uint16_t number) const;
  // Store line: inserts, replaces or deletes the line in the tokenized line buffer.
  // Raises Illegal function call (protected program, line 0) or Out of memory.
  void StoreLine();
  // Delete range: removes the lines from `first` up to (not including) `after`.
  void DeleteRange(uint16_t first, uint16_t after);
  // Count lines from the line at `from` to the end of the program.
  LineCount CountLines(uint16_t from) const;
  // The last-line pointer: the last line, or the end of text when the program is empty.
  uint16_t LastLine() const;
  // The number "." stands for: the last line's number, or 0 when the program is empty.
  uint16_t LastLineNumber() const;
  // Walks the program to find the last line again (after text was changed wholesale).
  void RecomputeLastLine();

  // Unresolve all: every 0x1D line pointer in the program back to a 0x1E line number.
  void UnresolveAll();
  // Resolve all: every 0x1E reference (not 0) whose line exists becomes a 0x1D pointer.
  void ResolveAll();
  // At the TextPointer (blanks skipped) takes a line reference and returns the target line's
  // address; a 0x1E reference is rewritten in place as a 0x1D pointer. Raises Undefined line
  // number for a missing line, Syntax error when no reference is there.
  uint16_t ResolveLineRef();

 private:
  void SetLastLine(uint16_t address);
  uint32_t SizeWithinText(uint16_t address) const;
  void MakeRoom(uint16_t at, uint32_t bytes);

  Interpreter& interpreter_;
  WorkArea& work_area_;
};

}  // namespace basic
