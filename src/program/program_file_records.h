// Program files as streams of bytes over 128-byte records: the work file-control block, the
// disk transfer area, and the scrambling of protected files record by record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "errors/basic_error.h"
#include "program/program_scrambler.h"

namespace basic {

class Interpreter;

// Writes the file the work block has created.
class ProgramFileWriter {
 public:
  ProgramFileWriter(Interpreter& interpreter, bool scrambled)
      : interpreter_(interpreter), scrambled_(scrambled) {}
  // Disk full when a full record cannot be written (here or, as the records are gathered into
  // large host writes, in Finish).
  void Put(uint8_t byte) {
    record_[used_++] = byte;
    if (used_ == record_.size()) WriteRecord();
  }
  // Writes the last, partly filled record (zero bytes behind the data), then Disk full unless
  // every record reached the file; closes the file.
  void Finish();

 private:
  void WriteRecord();

  Interpreter& interpreter_;
  bool scrambled_;
  ProgramScrambler scrambler_;
  std::array<uint8_t, 128> record_{};
  size_t used_ = 0;
};

// Reads the file the work block has opened; the first record is read at once.
class ProgramFileReader {
 public:
  explicit ProgramFileReader(Interpreter& interpreter);
  // The first byte of a protected file has bit 7 set.
  bool scrambled() const { return scrambled_; }
  // A tokenized file (protected or not) begins with the word 0; an ASCII file with text.
  bool tokenized() const { return tokenized_; }
  // Input past end when the file ends before the byte.
  uint8_t Next() {
    if (used_ == record_.size() && !ReadRecord(false)) Raise(ErrorCode::kInputPastEnd);
    return record_[used_++];
  }
  // The next byte, or nullopt at the end of the file.
  std::optional<uint8_t> NextOrEnd() {
    if (used_ == record_.size() && !ReadRecord(false)) return std::nullopt;
    return record_[used_++];
  }

 private:
  // `first`: the record that tells whether the file is scrambled. False at the end of the file.
  bool ReadRecord(bool first);

  Interpreter& interpreter_;
  bool scrambled_ = false;
  bool tokenized_ = false;
  ProgramScrambler scrambler_;
  std::array<uint8_t, 128> record_{};
  size_t used_ = 0;
};

// The work block's file closed; its result does not matter.
void CloseProgramFile(Interpreter& interpreter);

}  // namespace basic
