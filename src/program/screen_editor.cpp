// The screen editor: cursor keys over the row table, typing over, Insert, Delete and Backspace
// in the cells of a line, and the store of a changed line when the cursor leaves it.
#include "program/screen_editor.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/work_area.h"
#include "program/program_store.h"
#include "program/row_table.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

constexpr int kRows = RowTable::kRows;
constexpr int kColumns = RowTable::kColumns;
constexpr int kMaxCharacters = 255;  // a line's characters besides its end mark

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kHome = 0x0C;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kInsert = 0x12;
constexpr uint8_t kLeft = 0x1C;
constexpr uint8_t kRight = 0x1D;
constexpr uint8_t kUp = 0x1E;
constexpr uint8_t kDown = 0x1F;
constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kDoubleByte = 0x06;

// One cell of a line: its character and whether it begins a double-byte character, whose
// second byte is the next cell.
struct Cell {
  uint8_t character = ' ';
  bool lead = false;
};

class ScreenEditor {
 public:
  explicit ScreenEditor(Interpreter& interpreter)
      : interpreter_(interpreter),
        console_(interpreter.console()),
        keyboard_(interpreter.keyboard()),
        work_(interpreter.work_area()),
        rows_(work_) {}

  EditorExit Run(uint8_t first_key);

 private:
  void Enter();
  void HandleKey(uint8_t key);
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  // Moves the cursor; into another line only after the current one was left.
  void MoveTo(int row, int column);
  // In double-byte mode the cursor never rests on the second cell of a character.
  void AlignToCharacter();
  void Type(uint8_t c);
  void TypeDoubleByte();
  void Advance();
  bool Insert();
  // Delete and Backspace remove the character at the cursor: one cell or both of a double-byte
  // character.
  void Delete();
  void RemoveCell();
  void Backspace();
  EditorExit Break();

  void MakeCurrent(int row);
  void LeaveCurrent();
  bool InCurrentLine(int row) const;
  bool OnLine() const { return rows_.Entry(row_).in_line; }
  bool OnEndMark() const;
  int EndColumn(int row) const { return rows_.Entry(row).end_column; }

  // Cells of the current line counted from its first row's column 1.
  int CursorIndex() const { return (row_ - LineRow()) * kColumns + column_ - 1; }
  int EndMarkIndex() const;
  Cell CellAt(int index) const;
  bool LeadAt(int index) const { return CellAt(index).lead; }
  int CursorCells() const { return LeadAt(CursorIndex()) ? 2 : 1; }
  void RewriteAt(int index, Cell cell);
  void EndMarkAt(int index);
  // Whether the line's first cell holds the prompt's ">", which is not part of the line.
  bool HasPrompt() const { return console_.ShadowCharacter(LineRow(), 1) == '>'; }

  int LineRow() const { return work_.Byte(work_area::kEditorLineRow); }
  int Length() const { return work_.Word(work_area::kEditorLineLength); }
  void SetLength(int length) {
    work_.SetWord(work_area::kEditorLineLength, static_cast<uint16_t>(length));
  }
  void SetModified(bool on) { work_.SetByte(work_area::kEditorLineModified, on ? 1 : 0); }
  int PromptRow() const { return std::min<int>(work_.Byte(work_area::kEditorPromptRow), kRows); }
  void MovePrompt(int by) {
    const int row = work_.Byte(work_area::kEditorPromptRow) + by;
    work_.SetByte(work_area::kEditorPromptRow, static_cast<uint8_t>(std::clamp(row, 1, kRows + 1)));
  }

  Interpreter& interpreter_;
  Console& console_;
  Keyboard& keyboard_;
  WorkArea& work_;
  RowTable rows_;
  int row_ = 1;
  int column_ = 1;
};

EditorExit ScreenEditor::Run(uint8_t first_key) {
  KeywordShortcutScope shortcuts(keyboard_, true);
  Enter();
  uint8_t key = first_key;
  for (;;) {
    if (key == Keyboard::kBreakCode) return Break();
    HandleKey(key);
    console_.ConsoleSetCursor(row_, column_);
    key = keyboard_.ReadKey();
  }
}

void ScreenEditor::Enter() {
  // Lines are about to move: no resolved reference may point into the old text.
  interpreter_.program().UnresolveAll();
  const ScreenPosition cursor = console_.ConsoleGetCursor();
  row_ = cursor.row;
  column_ = cursor.column;
  work_.SetByte(work_area::kEditorPromptRow, static_cast<uint8_t>(row_));
  std::array<uint8_t, kRows * kColumns> characters;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      characters[static_cast<size_t>((row - 1) * kColumns + column - 1)] =
          console_.ShadowCharacter(row, column);
    }
  }
  rows_.Build(characters);
  MakeCurrent(row_);
}

void ScreenEditor::HandleKey(uint8_t key) {
  switch (key) {
    case kLeft:
      MoveLeft();
      return AlignToCharacter();
    case kRight: {
      const bool lead = OnLine() && LeadAt(CursorIndex());
      MoveRight();
      if (lead) MoveRight();
      return;
    }
    case kUp:
      MoveUp();
      return AlignToCharacter();
    case kDown:
      MoveDown();
      return AlignToCharacter();
    case kHome:
      return MoveTo(1, 1);
    case kEnter:
      // Column 1 of a row may hold the second cell of a character begun on the row above.
      MoveTo(row_, 1);
      return AlignToCharacter();
    case kInsert:
      if (!OnLine()) return console_.ConsoleBell();
      Insert();
      return;
    case kDelete:
      if (!OnLine() || OnEndMark()) return console_.ConsoleBell();
      return Delete();
    case kBackspace:
      return Backspace();
    default:
      if (key == kDoubleByte && keyboard_.DoubleByteMode()) return TypeDoubleByte();
      if (key < 0x20) return console_.ConsoleBell();
      return Type(key);
  }
}

void ScreenEditor::MoveLeft() {
  if (column_ > 1) return MoveTo(row_, column_ - 1);
  if (row_ > 1 && rows_.Continues(row_ - 1)) return MoveTo(row_ - 1, kColumns);
  const int row = row_ > 1 ? row_ - 1 : kRows;
  MoveTo(row, EndColumn(row));
}

void ScreenEditor::MoveRight() {
  if (column_ < EndColumn(row_)) return MoveTo(row_, column_ + 1);
  MoveTo(row_ < kRows ? row_ + 1 : 1, 1);
}

void ScreenEditor::MoveUp() {
  const int row = row_ > 1 ? row_ - 1 : kRows;
  MoveTo(row, InCurrentLine(row) ? column_ : std::min(column_, EndColumn(row)));
}

void ScreenEditor::MoveDown() {
  const int row = row_ < kRows ? row_ + 1 : 1;
  MoveTo(row, std::min(column_, EndColumn(row)));
}

void ScreenEditor::MoveTo(int row, int column) {
  const bool crossing = !InCurrentLine(row);
  if (crossing) LeaveCurrent();
  row_ = row;
  column_ = column;
  if (crossing) MakeCurrent(row_);
}

void ScreenEditor::AlignToCharacter() {
  if (!OnLine() || OnEndMark()) return;
  const int index = CursorIndex();
  if (index > 0 && LeadAt(index - 1)) MoveLeft();
}

void ScreenEditor::Type(uint8_t c) {
  if (!OnLine()) return console_.ConsoleBell();
  if (OnEndMark() && !Insert()) return;
  // A double-byte character typed over gives up its second cell.
  const bool over_double_byte = LeadAt(CursorIndex());
  RewriteAt(CursorIndex(), {c, false});
  SetModified(true);
  Advance();
  if (over_double_byte) RemoveCell();
}

// The key code 06h and the two bytes after it: a character of two cells, put over the
// character at the cursor, with room made for it first.
void ScreenEditor::TypeDoubleByte() {
  const uint8_t high = keyboard_.ReadKey();
  const uint8_t low = keyboard_.ReadKey();
  if (!OnLine()) return console_.ConsoleBell();
  const int room = OnEndMark() ? 0 : CursorCells();
  if (Length() - 1 + 2 - room > kMaxCharacters) return console_.ConsoleBell();
  for (int cells = room; cells < 2; ++cells) Insert();
  const int index = CursorIndex();
  RewriteAt(index, {high, true});
  RewriteAt(index + 1, {low, false});
  SetModified(true);
  Advance();
  Advance();
}

void ScreenEditor::Advance() {
  if (column_ < kColumns) {
    ++column_;
  } else if (row_ < kRows) {
    ++row_;
    column_ = 1;
  }
}

// Makes room for one character at the cursor, growing the line's last row or giving the line
// another row; false (with the bell) when the line is full.
bool ScreenEditor::Insert() {
  if (Length() - 1 >= kMaxCharacters) {
    console_.ConsoleBell();
    return false;
  }
  SetModified(true);
  SetLength(Length() + 1);
  const int last = rows_.LastRow(row_);
  RowEntry entry = rows_.Entry(last);
  if (entry.end_column < kColumns) {
    ++entry.end_column;
    rows_.SetEntry(last, entry);
  } else if (last < kRows) {
    rows_.InsertAfter(last);
    console_.ConsoleInsertLine(last + 1);
    if (PromptRow() > last) MovePrompt(1);
  } else {
    // The line goes on below the bottom row: the screen scrolls up under it, and the cursor
    // with the text it stood on.
    rows_.ScrollUp();
    console_.ConsoleDeleteLine(1);
    --row_;
    console_.ConsoleSetCursor(row_, column_);
    work_.SetByte(work_area::kEditorLineRow, static_cast<uint8_t>(LineRow() - 1));
    MovePrompt(-1);
  }
  const int end = EndMarkIndex();
  const int cursor = CursorIndex();
  for (int index = end - 1; index > cursor; --index) RewriteAt(index, CellAt(index - 1));
  RewriteAt(cursor, Cell{});
  EndMarkAt(end);
  return true;
}

void ScreenEditor::Delete() {
  const int cells = CursorCells();
  for (int i = 0; i < cells; ++i) RemoveCell();
}

// Removes the cell at the cursor; the line's last row shrinks or, holding only the end mark,
// leaves the screen.
void ScreenEditor::RemoveCell() {
  if (EndMarkIndex() == 0) return;  // nothing but the end mark is left
  SetModified(true);
  SetLength(Length() - 1);
  const int old_end = EndMarkIndex();
  const int last = rows_.LastRow(row_);
  RowEntry entry = rows_.Entry(last);
  const bool row_freed = entry.end_column == 1;
  if (!row_freed) {
    --entry.end_column;
    rows_.SetEntry(last, entry);
  } else {
    rows_.RemoveLast(last);
    console_.ConsoleDeleteLine(last);
    if (PromptRow() > last) MovePrompt(-1);
  }
  const int end = old_end - 1;
  for (int index = CursorIndex(); index < end; ++index) RewriteAt(index, CellAt(index + 1));
  EndMarkAt(end);
  if (!row_freed) RewriteAt(old_end, Cell{});
}

void ScreenEditor::Backspace() {
  if (!OnLine() || (column_ == 1 && (row_ == LineRow() || row_ == 1))) {
    return console_.ConsoleBell();
  }
  if (column_ > 1) {
    --column_;
  } else {
    --row_;
    column_ = kColumns;
  }
  AlignToCharacter();
  // The cursor goes back before the delete: the row it leaves is left as it stood.
  console_.ConsoleSetCursor(row_, column_);
  Delete();
}

EditorExit ScreenEditor::Break() {
  LeaveCurrent();
  console_.ConsoleBell();
  const int prompt = PromptRow();
  console_.ConsoleSetCursor(prompt, 1);
  bool untouched = console_.ShadowCharacter(prompt, 1) == '>';
  for (int column = 2; untouched && column <= kColumns; ++column) {
    untouched = console_.ShadowCharacter(prompt, column) == ' ';
  }
  if (untouched) {
    console_.ConsoleSetCursor(prompt, 2);
    return EditorExit::kPrompt;
  }
  console_.ConsoleSetCursor(std::max(prompt - 2, 1), 1);
  return EditorExit::kReady;
}

void ScreenEditor::MakeCurrent(int row) {
  const bool in_line = rows_.Entry(row).in_line;
  work_.SetByte(work_area::kEditorLineRow, static_cast<uint8_t>(in_line ? rows_.FirstRow(row) : row));
  SetModified(false);
  SetLength(in_line ? EndMarkIndex() + 1 - (HasPrompt() ? 1 : 0) : 0);
}

// A changed line is collected from the screen, tokenized and stored (or deleted).
void ScreenEditor::LeaveCurrent() {
  if (work_.Byte(work_area::kEditorLineModified) == 0) return;
  const int end = EndMarkIndex();
  uint16_t at = work_area::kLineBuffer;
  // 255 cells of double-byte characters give more bytes than the buffer holds: the bytes past
  // its end are dropped, so the tokenizer sees a cut line.
  const uint16_t last = work_area::kLineBufferEnd - 1;
  for (int index = HasPrompt() ? 1 : 0; index < end; ++index) {
    const Cell cell = CellAt(index);
    if (at + (cell.lead ? 2 : 1) > last) break;
    if (cell.lead) work_.SetByte(at++, kDoubleByte);
    work_.SetByte(at++, cell.character);
  }
  work_.SetByte(at, '\r');
  SetModified(false);
  Tokenize(interpreter_, TokenizeMode::kScreen);
}

bool ScreenEditor::InCurrentLine(int row) const {
  const int first = LineRow();
  if (!rows_.Entry(first).in_line) return row == first;
  return row >= first && row <= rows_.LastRow(first);
}

bool ScreenEditor::OnEndMark() const {
  const RowEntry entry = rows_.Entry(row_);
  return entry.in_line && entry.line_ends && column_ >= entry.end_column;
}

int ScreenEditor::EndMarkIndex() const {
  const int last = rows_.LastRow(LineRow());
  return (last - LineRow()) * kColumns + EndColumn(last) - 1;
}

Cell ScreenEditor::CellAt(int index) const {
  const int row = LineRow() + index / kColumns;
  const int column = index % kColumns + 1;
  return {console_.ShadowCharacter(row, column), console_.DoubleByteLeadAt(row, column)};
}

void ScreenEditor::RewriteAt(int index, Cell cell) {
  console_.RewriteCell(LineRow() + index / kColumns, index % kColumns + 1, cell.character,
                       cell.lead);
}

void ScreenEditor::EndMarkAt(int index) {
  console_.StoreLineEndMark(LineRow() + index / kColumns, index % kColumns + 1);
}

}  // namespace

EditorExit RunScreenEditor(Interpreter& interpreter, uint8_t first_key) {
  return ScreenEditor(interpreter).Run(first_key);
}

}  // namespace basic
