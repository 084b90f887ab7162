// The batch front-end's screen: writes the rows of the emulated text screen to a stream as
// the cursor leaves them, so that stdout reads as what appeared on the screen.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/host_interfaces.h"
#include "platform/memory.h"

namespace basic {

// A row is dirty once teletype output or the screen editor's rewriting of cells put a character
// into it (clearing it, the line-end mark and the bell do not); writing it clears the flag.
// Every line feed writes the row it leaves; any other row change, and rows about to be
// cleared, deleted or scrolled away, write the rows that are dirty; Finish writes the cursor row
// if dirty.
class BatchTranscript : public ScreenHost {
 public:
  // Reads the rows from the screen shadow in `memory`; writes them to the file of `out`
  // (through a buffer of its own, not the stream's).
  BatchTranscript(const Memory& memory, std::FILE* out);

  void TeletypeChar(int row) override;
  void LineFeed(int row) override;
  void CursorRowChanging(int old_row, int new_row) override;
  void RowsChanging(int first_row, int last_row) override;

  // End of the session: writes the cursor's row if it is dirty and flushes the stream.
  void Finish();
  // Hands the rows written so far to the file (before a wait for a key, on the clock, when the
  // buffer is full).
  void Flush();
  // Whether a write failed (said once on stderr; later rows are dropped).
  bool failed() const { return failed_; }

 private:
  void WriteRow(int row);
  void WriteRowIfDirty(int row);
  void Fail();

  const Memory& memory_;
  int descriptor_;
  uint32_t dirty_rows_ = 0;  // bit n: 1-based row n is dirty
  bool failed_ = false;
  char buffer_[16384];
  size_t used_ = 0;
};

}  // namespace basic
