// The batch transcript: screen rows written to a stream when the cursor leaves them.
#include "host/batch_transcript.h"

#include "platform/memory_map.h"

namespace basic {
namespace {

constexpr int kRows = memory_map::kScreenRows;
constexpr int kColumns = memory_map::kScreenColumns;
constexpr uint8_t kLineEndMark = 0x0D;

bool IsRow(int row) { return row >= 1 && row <= kRows; }

// Character bytes that the transcript shows as a blank.
bool ShowsBlank(uint8_t c) { return c == ' ' || c == 0 || c == kLineEndMark; }

}  // namespace

BatchTranscript::BatchTranscript(const Memory& memory, std::FILE* out)
    : memory_(memory), out_(out) {}

void BatchTranscript::TeletypeChar(int row) {
  if (!IsRow(row)) return;
  dirty_[row] = true;
}

void BatchTranscript::LineFeed(int row) {
  if (!IsRow(row)) return;
  WriteRow(row);
}

void BatchTranscript::CursorRowChanging(int old_row, int /*new_row*/) { WriteRowIfDirty(old_row); }

void BatchTranscript::RowsChanging(int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) WriteRowIfDirty(row);
}

void BatchTranscript::Finish() {
  // The BIOS keeps the cursor row 0-based in its data segment.
  WriteRowIfDirty(memory_.Read8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset) + 1);
  std::fflush(out_);
}

void BatchTranscript::WriteRowIfDirty(int row) {
  if (IsRow(row) && dirty_[row]) WriteRow(row);
}

void BatchTranscript::WriteRow(int row) {
  char text[kColumns + 1];
  int length = 0;
  uint16_t offset =
      static_cast<uint16_t>(memory_map::kScreenShadowOffset + 2 * (row - 1) * kColumns);
  uint8_t cells[2 * kColumns];
  memory_.CopyOut(memory_map::kBiosDataSegment, offset, cells, sizeof cells);
  // Trailing blanks are not written: find the last cell that shows something, then copy.
  for (length = kColumns; length > 0 && ShowsBlank(cells[2 * (length - 1)]); --length) {
  }
  for (int column = 0; column < length; ++column) {
    const uint8_t c = cells[2 * column];
    text[column] = static_cast<char>(ShowsBlank(c) ? ' ' : c);
  }
  text[length] = '\n';
  std::fwrite(text, 1, static_cast<size_t>(length) + 1, out_);
  dirty_[row] = false;
}

}  // namespace basic
