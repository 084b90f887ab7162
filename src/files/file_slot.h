// FileSlot: the view of one file slot in the WorkArea's file area, each field named once.
//
//   offset  size  field
//   000     1     end flag: FFh once a read has met the end marker of an input file
//   001     1     mode: 0 closed, 1 input, 2 output, 3 random, 6 append
//   002     44    the slot's extended file control block (VARPTR(#n) gives its offset)
//   02E     1     (unused)
//   02F     1     count: bytes still free (writing) or unread (reading) in the buffer, 1..128
//   030     256   record buffer: 128 bytes for sequential files, the record for random ones
//   130     2     record length (random files), 0 otherwise
//   132     2     (unused)
//   134     2     record number last used by GET or PUT
//   136-1AD       (nothing)
// Mode bit 0 means the file may be read, the two low bits give the direction (1 input,
// 2 output, 3 random) and bit 2 marks append, which counts as output everywhere.
#pragma once

#include <cstdint>

#include "core/work_area.h"
#include "platform/fcb.h"

namespace basic {

namespace file_mode {
constexpr uint8_t kClosed = 0;
constexpr uint8_t kInput = 1;
constexpr uint8_t kOutput = 2;
constexpr uint8_t kRandom = 3;
constexpr uint8_t kAppend = 6;
constexpr uint8_t kDirectionBits = 3;
}  // namespace file_mode

class FileSlot {
 public:
  static constexpr uint16_t kFcb = 0x02;
  static constexpr uint16_t kCount = 0x2F;
  static constexpr uint16_t kBuffer = 0x30;
  static constexpr uint16_t kRecordLength = 0x130;
  static constexpr uint16_t kRecordNumber = 0x134;
  static constexpr uint16_t kSequentialRecord = 128;
  static constexpr uint16_t kBufferBytes = 256;

  // Slot `number` from 1; the caller has checked it against the slot count.
  static FileSlot Numbered(WorkArea& work_area, uint8_t number) {
    return FileSlot(work_area, static_cast<uint16_t>(work_area::kFileArea +
                                                     (number - 1) * work_area::kSlotBytes));
  }
  // The slot at a WorkArea offset (the one CurrentFile names).
  FileSlot(WorkArea& work_area, uint16_t offset) : work_area_(&work_area), offset_(offset) {}

  uint16_t offset() const { return offset_; }

  bool end_flag() const { return work_area_->Byte(offset_) != 0; }
  void set_end_flag(bool set) { work_area_->SetByte(offset_, set ? 0xFF : 0); }
  uint8_t mode() const { return work_area_->Byte(offset_ + 1); }
  void set_mode(uint8_t mode) { work_area_->SetByte(offset_ + 1, mode); }
  bool is_open() const { return mode() != file_mode::kClosed; }

  uint16_t fcb_offset() const { return static_cast<uint16_t>(offset_ + kFcb); }
  Fcb fcb() const { return Fcb(work_area_->memory(), work_area_->segment(), fcb_offset()); }

  uint8_t count() const { return work_area_->Byte(offset_ + kCount); }
  void set_count(uint8_t count) { work_area_->SetByte(offset_ + kCount, count); }
  uint16_t buffer() const { return static_cast<uint16_t>(offset_ + kBuffer); }
  // The character position of a sequential file, which the count alone determines.
  uint16_t position() const {
    return static_cast<uint16_t>(buffer() + kSequentialRecord - count());
  }

  uint16_t record_length() const { return work_area_->Word(offset_ + kRecordLength); }
  void set_record_length(uint16_t length) { work_area_->SetWord(offset_ + kRecordLength, length); }
  uint16_t record_number() const { return work_area_->Word(offset_ + kRecordNumber); }
  void set_record_number(uint16_t number) { work_area_->SetWord(offset_ + kRecordNumber, number); }

 private:
  WorkArea* work_area_;
  uint16_t offset_;
};

}  // namespace basic
