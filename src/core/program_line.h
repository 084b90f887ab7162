// ProgramLine: the view of one tokenized line in the WorkArea, a 4-byte header and its text.
//
//   +0  word  line number, 1..65535 (0 only in the tokenized line buffer: a direct line)
//   +2  word  length L of the text, including its final carriage return, at most 508
//   +4  L     tokenized text, ending with 0x0D
#pragma once

#include <cstdint>

#include "core/work_area.h"

namespace basic {

class ProgramLine {
 public:
  static constexpr uint16_t kHeaderSize = 4;
  static constexpr uint16_t kMaxLength = 508;  // 507 text bytes and the carriage return

  ProgramLine(WorkArea& work_area, uint16_t address) : work_area_(&work_area), address_(address) {}

  // WorkArea offset of the header.
  uint16_t address() const { return address_; }
  uint16_t Number() const { return work_area_->Word(address_); }
  void SetNumber(uint16_t number) { work_area_->SetWord(address_, number); }
  uint16_t Length() const { return work_area_->Word(static_cast<uint16_t>(address_ + 2)); }
  void SetLength(uint16_t length) {
    work_area_->SetWord(static_cast<uint16_t>(address_ + 2), length);
  }
  // WorkArea offset of the first text byte.
  uint16_t Text() const { return static_cast<uint16_t>(address_ + kHeaderSize); }
  // Header plus text: the bytes the line takes in the program.
  uint32_t Size() const { return kHeaderSize + uint32_t{Length()}; }
  // Address of the line that follows (or the end of text after the last line).
  uint16_t Next() const { return static_cast<uint16_t>(address_ + Size()); }

 private:
  WorkArea* work_area_;
  uint16_t address_;
};

}  // namespace basic
