// The screen editor's row table: for each of the 25 screen rows whether it belongs to a program
// line shown on the screen, the column of its end mark or 80, and whether the line ends there.
#pragma once

#include <cstdint>
#include <span>

#include "core/work_area.h"

namespace basic {

struct RowEntry {
  bool in_line = false;    // the row belongs to a line that can be edited
  uint8_t end_column = 1;  // the end mark's column on a line's last row, else 80; 1 off a line
  bool line_ends = true;   // the line ends on this row (also true off a line)

  bool operator==(const RowEntry&) const = default;
};

// A view of the table in the WorkArea, three bytes per row; rows are 1..25.
class RowTable {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // Longest run of cells the table takes as one line: longer ones are not program lines.
  static constexpr int kMaxLineCells = 319;

  explicit RowTable(WorkArea& work_area) : work_area_(work_area) {}

  RowEntry Entry(int row) const;
  void SetEntry(int row, RowEntry entry);

  // Builds the table from the character bytes of the screen, row after row (80 x 25). A row
  // starts a line when its first character, after one optional ">" and any blanks, is a digit;
  // the line runs over the cells to the first end mark (0Dh), and is not taken if a 00h comes
  // first, if it passes the bottom row, or if it reaches 319 characters.
  void Build(std::span<const uint8_t> characters);

  // Whether `row` belongs to a line that goes on in the next row.
  bool Continues(int row) const;
  // The first and last rows of the line `row` belongs to (the row itself when off a line).
  int FirstRow(int row) const;
  int LastRow(int row) const;

  // A row entry after `row`, the last row of its line, which becomes full (end column 80): the
  // new row ends the line at column 1, the entries below move down and a line that then passes
  // the bottom leaves the table.
  void InsertAfter(int row);
  // Removes the entry of `row`, the last row of its line: the row above ends the line at column
  // 80, the entries below move up and the bottom entry belongs to no line.
  void RemoveLast(int row);
  // The whole table moves up by one row for a screen scrolled up: the line at the top leaves
  // it, and the bottom row becomes one that ends the line above it at column 1.
  void ScrollUp();

 private:
  uint16_t Offset(int row) const;
  void Clear(int row) { SetEntry(row, RowEntry{}); }

  WorkArea& work_area_;
};

}  // namespace basic
