// The batch transcript: screen rows written to a stream when the cursor leaves them.
#include "host/batch_transcript.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/memory_map.h"

namespace basic {
namespace {

constexpr int kRows = memory_map::kScreenRows;
constexpr int kColumns = memory_map::kScreenColumns;
constexpr uint8_t kLineEndMark = 0x0D;

bool IsRow(int row) { return row >= 1 && row <= kRows; }

uint32_t RowBit(int row) { return uint32_t{1} << row; }

// Character bytes that the transcript shows as a blank: NUL, the line-end mark and the blank.
constexpr uint64_t kBlankCharacters =
    uint64_t{1} << 0 | uint64_t{1} << kLineEndMark | uint64_t{1} << ' ';
bool ShowsBlank(uint8_t c) { return c <= ' ' && (kBlankCharacters >> c & 1) != 0; }

// Whether the four cells from `cells` all hold the blank character (the common trailing run):
// their character bytes compared as one 64-bit word, masks laid out in memory order.
bool FourBlankSpaces(const uint8_t* cells) {
  static constexpr uint8_t kCharacterBytes[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  static constexpr uint8_t kBlankCharacters[8] = {' ', 0, ' ', 0, ' ', 0, ' ', 0};
  uint64_t word, mask, blanks;
  std::memcpy(&word, cells, sizeof word);
  std::memcpy(&mask, kCharacterBytes, sizeof mask);
  std::memcpy(&blanks, kBlankCharacters, sizeof blanks);
  return (word & mask) == blanks;
}

}  // namespace

BatchTranscript::BatchTranscript(const Memory& memory, std::FILE* out)
    : memory_(memory), descriptor_(fileno(out)) {
  std::fflush(out);  // what stdio holds goes first
}

void BatchTranscript::TeletypeChar(int row) {
  if (!IsRow(row)) return;
  dirty_rows_ |= RowBit(row);
}

void BatchTranscript::LineFeed(int row) {
  if (!IsRow(row)) return;
  WriteRow(row);
}

void BatchTranscript::CursorRowChanging(int old_row, int /*new_row*/) { WriteRowIfDirty(old_row); }

// Only the dirty rows of the range are visited, lowest first.
void BatchTranscript::RowsChanging(int first_row, int last_row) {
  if (first_row < 1) first_row = 1;
  if (last_row > kRows) last_row = kRows;
  if (first_row > last_row) return;
  const uint32_t range = (RowBit(last_row) << 1) - RowBit(first_row);
  for (uint32_t rows = dirty_rows_ & range; rows != 0; rows &= rows - 1) {
    WriteRow(std::countr_zero(rows));
  }
}

void BatchTranscript::Finish() {
  // The BIOS keeps the cursor row 0-based in its data segment.
  WriteRowIfDirty(memory_.Read8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset) + 1);
  Flush();
}

// Written with write(2) rather than stdio, which drops what it holds when a signal cuts a write
// short: a signal that ends the session must not cost the transcript it is about to finish.
void BatchTranscript::Flush() {
  size_t done = 0;
  while (done < used_ && !failed_) {
    const ssize_t count = write(descriptor_, buffer_ + done, used_ - done);
    if (count > 0) {
      done += static_cast<size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      Fail();
    }
  }
  used_ = 0;
}

void BatchTranscript::Fail() {
  failed_ = true;
  std::fprintf(stderr, "basic: cannot write the transcript: %s\n", std::strerror(errno));
}

void BatchTranscript::WriteRowIfDirty(int row) {
  if (IsRow(row) && (dirty_rows_ & RowBit(row)) != 0) WriteRow(row);
}

void BatchTranscript::WriteRow(int row) {
  uint8_t cells[2 * kColumns];
  const uint16_t offset =
      static_cast<uint16_t>(memory_map::kScreenShadowOffset + 2 * (row - 1) * kColumns);
  memory_.CopyOut(memory_map::kBiosDataSegment, offset, cells, sizeof cells);
  // Trailing blanks are not written: find the last cell that shows something, then copy.
  int length = kColumns;
  while (length >= 4 && FourBlankSpaces(cells + 2 * (length - 4))) length -= 4;
  while (length > 0 && ShowsBlank(cells[2 * (length - 1)])) --length;
  dirty_rows_ &= ~RowBit(row);
  if (failed_) return;
  if (used_ + kColumns + 1 > sizeof buffer_) Flush();
  char* text = buffer_ + used_;
  for (int column = 0; column < length; ++column) {
    const uint8_t c = cells[2 * column];
    // The blank shows as itself; only NUL and the line-end mark are replaced.
    text[column] = static_cast<char>(c == 0 || c == kLineEndMark ? ' ' : c);
  }
  text[length] = '\n';
  used_ += static_cast<size_t>(length) + 1;
}

}  // namespace basic
