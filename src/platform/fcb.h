// Views of the extended file control block that the DOS file services take, and of the entry a
// search writes into the transfer area; each field is named here once.
//
// Extended file control block, 44 bytes (the standard block is the part from byte 7 on):
//   0   1   FFh, the extended flag            21  word  record size
//   1   5   reserved                          23  dword file size
//   6   1   attribute                         27  4     date and time (not kept)
//   7   1   drive (0 = current, 1 = A)        31  8     reserved
//   8   8   name, blank-padded                39  1     current record (0..127 in the block)
//   16  3   extension, blank-padded           40  dword random record
//   19  word current block
// Rename takes the new name and extension at bytes 24..34 (bytes 17..27 of the standard block).
//
// A search result in the transfer area: the extended header (0..7) and a directory entry:
//   8   11  name and extension                30  word  time, 32 word date (zero)
//   19  1   attribute                         36  dword file size
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"

namespace basic {

// The 11 name and extension bytes of a block, blank-padded.
using DosName = std::array<uint8_t, 11>;

class Fcb {
 public:
  static constexpr int kSize = 44;
  static constexpr uint8_t kExtendedFlag = 0xFF;

  Fcb(Memory& memory, uint16_t segment, uint16_t offset)
      : memory_(&memory), segment_(segment), offset_(offset) {}

  uint32_t linear() const { return Memory::Linear(segment_, offset_); }

  uint8_t drive() const { return Byte(7); }
  void set_drive(uint8_t drive) { SetByte(7, drive); }
  DosName name() const { return Name(8); }
  void set_name(const DosName& name) { SetName(8, name); }
  // The new name of a rename.
  DosName new_name() const { return Name(24); }
  void set_new_name(const DosName& name) { SetName(24, name); }
  uint16_t current_block() const { return Word(19); }
  void set_current_block(uint16_t block) { SetWord(19, block); }
  uint16_t record_size() const { return Word(21); }
  void set_record_size(uint16_t size) { SetWord(21, size); }
  uint32_t file_size() const { return Dword(23); }
  void set_file_size(uint32_t size) { SetDword(23, size); }
  uint8_t current_record() const { return Byte(39); }
  void set_current_record(uint8_t record) { SetByte(39, record); }
  uint32_t random_record() const { return Dword(40); }
  void set_random_record(uint32_t record) { SetDword(40, record); }

  // Writes a search result: the extended header for `drive`, the name, attribute 0 and the size.
  void SetFoundEntry(uint8_t drive, const DosName& name, uint32_t size) {
    SetByte(0, kExtendedFlag);
    for (uint16_t i = 1; i < kSize; ++i) SetByte(i, 0);
    SetByte(7, drive);
    SetName(8, name);
    SetDword(36, size);
  }
  uint32_t found_size() const { return Dword(36); }

 private:
  uint8_t Byte(uint16_t at) const { return memory_->Read8(segment_, Offset(at)); }
  // Stores: a block is a record the file layer owns (a file slot's, the work block, the
  // transfer area), never program text or variables, so writing it keeps what the
  // acceleration remembers.
  void SetByte(uint16_t at, uint8_t value) { memory_->Store8(segment_, Offset(at), value); }
  uint16_t Word(uint16_t at) const { return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8); }
  void SetWord(uint16_t at, uint16_t value) {
    SetByte(at, static_cast<uint8_t>(value));
    SetByte(at + 1, static_cast<uint8_t>(value >> 8));
  }
  uint32_t Dword(uint16_t at) const { return Word(at) | uint32_t{Word(at + 2)} << 16; }
  void SetDword(uint16_t at, uint32_t value) {
    SetWord(at, static_cast<uint16_t>(value));
    SetWord(at + 2, static_cast<uint16_t>(value >> 16));
  }
  DosName Name(uint16_t at) const {
    DosName name;
    for (uint16_t i = 0; i < name.size(); ++i) name[i] = Byte(at + i);
    return name;
  }
  void SetName(uint16_t at, const DosName& name) {
    for (uint16_t i = 0; i < name.size(); ++i) SetByte(at + i, name[i]);
  }
  // A block near the end of its segment wraps inside it, as the CPU's offsets do.
  uint16_t Offset(uint16_t at) const { return static_cast<uint16_t>(offset_ + at); }

  Memory* memory_;
  uint16_t segment_;
  uint16_t offset_;
};

}  // namespace basic
