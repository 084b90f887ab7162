// Console line input: the command-level, program-input and AUTO line reads, and the
// right-aligned entry of TINPUT, with their editing keys.
#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"

namespace basic {

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEditorUp = 0x0B;
constexpr uint8_t kCancelLine = 0x18;  // Ctrl-X
constexpr uint8_t kDelete = 0x7F;
constexpr uint16_t kMaxLine = 255;

// The characters of the entry so far, as byte counts (1, or 3 for a double-byte character),
// so that Backspace and Del remove a whole character.
class EntryShape {
 public:
  void Add(uint8_t bytes) { sizes_[count_++] = bytes; }
  uint8_t RemoveLast() { return sizes_[--count_]; }
  bool empty() const { return count_ == 0; }
  int count() const { return count_; }
  uint8_t size(int i) const { return sizes_[i]; }
  void Clear() { count_ = 0; }
  // Screen columns of the whole entry: a double-byte character takes two.
  int Columns() const {
    int columns = 0;
    for (int i = 0; i < count_; ++i) columns += sizes_[i] == 3 ? 2 : 1;
    return columns;
  }

 private:
  std::array<uint8_t, kMaxLine + 1> sizes_{};
  int count_ = 0;
};

int ColumnsOf(uint8_t bytes) { return bytes == 3 ? 2 : 1; }

// Backspace, blank, backspace for each of `columns` screen columns.
void EraseColumns(Console& console, int columns) {
  for (int i = 0; i < columns; ++i) {
    console.ConsolePutChar(kBackspace);
    console.ConsolePutChar(' ');
    console.ConsolePutChar(kBackspace);
  }
}

bool IsEditorCode(uint8_t c) { return c == kEditorUp || (c >= 0x1C && c <= 0x1F); }

}  // namespace

LineRead Keyboard::ReadLine(LineMode mode, uint16_t maximum, uint16_t start) {
  Console& console = interpreter_.console();
  WorkArea& work = interpreter_.work_area();
  KeywordShortcutScope shortcuts(*this, mode != LineMode::kProgramInput);
  const uint16_t limit = std::min(maximum, kMaxLine);
  const bool echo_line_end = mode != LineMode::kProgramInput;
  EntryShape shape;
  uint16_t n = 0;
  auto store = [&](uint16_t at, uint8_t byte) {
    work.SetByte(static_cast<uint16_t>(start + at), byte);
  };
  for (;;) {
    uint8_t c = ReadKey();
    if (c == '\r') {
      store(n, '\r');
      if (echo_line_end) console.ConsoleEndInputLine();
      return {LineEnd::kEnter, n, 0};
    }
    if (c == kBreakCode) {
      const bool cont_n = work.Byte(work_area::kContNFlag) != 0;
      if (mode == LineMode::kProgramInput && cont_n) {
        console.ConsoleBell();
        continue;
      }
      if (mode != LineMode::kProgramInput) console.ConsoleBell();
      store(n, '\r');
      console.ConsoleNewLine();
      return {LineEnd::kBreak, n, 0};
    }
    if (c == kBackspace) {
      if (shape.empty()) {
        console.ConsoleBell();
        continue;
      }
      uint8_t bytes = shape.RemoveLast();
      n = static_cast<uint16_t>(n - bytes);
      EraseColumns(console, ColumnsOf(bytes));
      continue;
    }
    if (c == kCancelLine) {
      if (shape.empty()) {
        console.ConsoleBell();
        continue;
      }
      while (!shape.empty()) EraseColumns(console, ColumnsOf(shape.RemoveLast()));
      n = 0;
      continue;
    }
    if (c == token::kDoubleByteChar && DoubleByteMode()) {
      uint8_t high = ReadKey();
      uint8_t low = ReadKey();
      if (limit - n < 3) {
        console.ConsoleBell();
        continue;
      }
      for (uint8_t byte : {c, high, low}) {
        store(n++, byte);
        console.ConsolePutChar(byte);
      }
      shape.Add(3);
      continue;
    }
    if (c < 0x20) {
      if (mode == LineMode::kCommand && n == 0 && IsEditorCode(c)) {
        return {LineEnd::kEditorKey, 0, c};
      }
      console.ConsoleBell();
      continue;
    }
    if (c == kDelete || n >= limit) {
      console.ConsoleBell();
      continue;
    }
    store(n++, c);
    shape.Add(1);
    console.ConsolePutChar(c);
  }
}

LineRead Keyboard::ReadRightAligned(uint16_t maximum) {
  Console& console = interpreter_.console();
  WorkArea& work = interpreter_.work_area();
  const uint16_t start = work_area::kLineBuffer;
  const uint16_t limit = std::min(maximum, kMaxLine);
  EntryShape shape;
  uint16_t n = 0;
  // Redraws the entry so that it ends in the start column: from `old_columns` to the left of
  // the cursor (which stands on that column), `blanks` cleared cells first, then the text; one
  // backspace puts the cursor back on the start column.
  auto redraw = [&](int old_columns, int blanks) {
    for (int i = 0; i < old_columns; ++i) console.ConsolePutChar(kBackspace);
    for (int i = 0; i < blanks; ++i) console.ConsolePutChar(' ');
    console.ConsoleWrite(work.segment(), start, n);
    console.ConsolePutChar(kBackspace);
  };
  for (;;) {
    uint8_t c = ReadKey();
    if (c == '\r') {
      work.SetByte(static_cast<uint16_t>(start + n), '\r');
      return {LineEnd::kEnter, n, 0};
    }
    if (c == kBreakCode) {
      if (work.Byte(work_area::kContNFlag) != 0) {
        console.ConsoleBell();
        continue;
      }
      work.SetByte(static_cast<uint16_t>(start + n), '\r');
      console.ConsoleNewLine();
      return {LineEnd::kBreak, n, 0};
    }
    if (c == kCancelLine || (c == kDelete && shape.empty())) {
      if (shape.empty()) {
        console.ConsoleBell();
        continue;
      }
      const int columns = shape.Columns();
      n = 0;
      shape.Clear();
      // Blank the shown text, the cursor ending on the start column again.
      for (int i = 0; i < columns - 1; ++i) console.ConsolePutChar(kBackspace);
      redraw(0, columns);
      continue;
    }
    if (c == kDelete) {
      const int old_columns = shape.Columns();
      const uint8_t bytes = shape.RemoveLast();
      n = static_cast<uint16_t>(n - bytes);
      // From the leftmost shown cell: blanks where the removed columns were, then the rest.
      for (int i = 0; i < old_columns - 1; ++i) console.ConsolePutChar(kBackspace);
      redraw(0, ColumnsOf(bytes));
      continue;
    }
    if (c == token::kDoubleByteChar && DoubleByteMode()) {
      uint8_t high = ReadKey();
      uint8_t low = ReadKey();
      if (limit - n < 3) {
        console.ConsoleBell();
        continue;
      }
      const int old_columns = shape.Columns();
      for (uint8_t byte : {c, high, low}) work.SetByte(static_cast<uint16_t>(start + n++), byte);
      shape.Add(3);
      redraw(old_columns + 1, 0);
      continue;
    }
    if (c < 0x20 || n >= limit) {
      console.ConsoleBell();
      continue;
    }
    const int old_columns = shape.Columns();
    work.SetByte(static_cast<uint16_t>(start + n++), c);
    shape.Add(1);
    redraw(old_columns, 0);
  }
}

}  // namespace basic
