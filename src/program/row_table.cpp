// The row table: built from the screen's characters, kept in step with row inserts and deletes.
#include "program/row_table.h"

namespace basic {
namespace {

constexpr uint8_t kLineEndMark = 0x0D;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

uint16_t RowTable::Offset(int row) const {
  return static_cast<uint16_t>(work_area::kEditorRowTable + 3 * (row - 1));
}

RowEntry RowTable::Entry(int row) const {
  const uint16_t at = Offset(row);
  return {work_area_.Byte(at) != 0, work_area_.Byte(at + 1), work_area_.Byte(at + 2) != 0};
}

void RowTable::SetEntry(int row, RowEntry entry) {
  const uint16_t at = Offset(row);
  work_area_.SetByte(at, entry.in_line ? 1 : 0);
  work_area_.SetByte(at + 1, entry.end_column);
  work_area_.SetByte(at + 2, entry.line_ends ? 1 : 0);
}

void RowTable::Build(std::span<const uint8_t> characters) {
  for (int row = 1; row <= kRows; ++row) Clear(row);
  auto at = [&](int cell) { return characters[static_cast<size_t>(cell)]; };
  const int screen_cells = kRows * kColumns;
  int row = 1;
  while (row <= kRows) {
    const int row_start = (row - 1) * kColumns;
    int cell = row_start;
    if (at(cell) == '>') ++cell;
    while (cell < row_start + kColumns && at(cell) == ' ') ++cell;
    if (cell == row_start + kColumns || !IsDigit(at(cell))) {
      ++row;
      continue;
    }
    // The line runs on from its first digit to the end mark.
    int end = cell;
    while (end < screen_cells && end - row_start < kMaxLineCells && at(end) != kLineEndMark &&
           at(end) != 0) {
      ++end;
    }
    if (end == screen_cells || end - row_start >= kMaxLineCells || at(end) != kLineEndMark) {
      ++row;
      continue;
    }
    const int last_row = end / kColumns + 1;
    for (int r = row; r < last_row; ++r) SetEntry(r, {true, kColumns, false});
    SetEntry(last_row, {true, static_cast<uint8_t>(end % kColumns + 1), true});
    row = last_row + 1;
  }
}

bool RowTable::Continues(int row) const {
  const RowEntry entry = Entry(row);
  return entry.in_line && !entry.line_ends;
}

int RowTable::FirstRow(int row) const {
  while (row > 1 && Continues(row - 1)) --row;
  return row;
}

int RowTable::LastRow(int row) const {
  while (row < kRows && Continues(row)) ++row;
  return row;
}

void RowTable::InsertAfter(int row) {
  for (int r = kRows; r > row + 1; --r) SetEntry(r, Entry(r - 1));
  SetEntry(row, {true, kColumns, false});
  SetEntry(row + 1, {true, 1, true});
  // A line whose rows were pushed past the bottom is no longer whole on the screen.
  if (Continues(kRows)) {
    for (int r = FirstRow(kRows); r <= kRows; ++r) Clear(r);
  }
}

void RowTable::RemoveLast(int row) {
  SetEntry(row - 1, {true, kColumns, true});
  for (int r = row; r < kRows; ++r) SetEntry(r, Entry(r + 1));
  Clear(kRows);
}

void RowTable::ScrollUp() {
  // The rows of the line at the top that follow row 1 stay on the screen without their start.
  const int top_line_rows = LastRow(1);
  for (int r = 1; r < kRows; ++r) SetEntry(r, Entry(r + 1));
  for (int r = 1; r < top_line_rows; ++r) Clear(r);
  SetEntry(kRows - 1, {true, kColumns, false});
  SetEntry(kRows, {true, 1, true});
}

}  // namespace basic
