// The VariableSegment header: the fixed fields at the start of the segment that holds the
// variables, the array headers, the temporary strings and the string space.
//
//   offset  size  field
//   000     26    DefaultTypeTable: one TypeCode per initial letter A..Z
//   01A     1     DIM flag (set while a DIM statement creates arrays)
//   01B     1     arrays-used flag (DIM, any array reference, OPTION BASE)
//   01C     1     option base, 0 or 1
//   01D     1     zero
//   01E     40    USR table: 10 x (type, zero, routine offset word)
//   046     2     base offset of the variable area (01E8); chain heads are relative to it
//   048     52    simple-variable and function chain heads, one word per letter
//   07C     52    array chain heads, one word per letter
//   0B0     2     end of the variable area (first free byte)
//   0B2     2     top of the temporary-string area
//   0B4     2     limit: highest free offset; the string space lies above it
//   0B6     2     next free paragraph of the high data area
//   0B8     2+2   start and end of the hole table
//   0BC     20    name buffer: letter index (word), type, name length, 16 name bytes
//   0D0     6     array work fields: subscript count, data size, new end paragraph
//   0D6     1     lookup mode: 2 = read, 0 = create
//   0D7     7     (free)
//   0DE     8     zero area: what a variable that does not exist reads as
//   0E6     2     hole count, 0..64
//   0E8     256   hole table: 64 x (length word, offset word), ascending offsets
//   1E8           the variable area, growing upward
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "platform/segment_view.h"

namespace basic {

namespace variable_segment {
constexpr uint16_t kDefaultTypeTable = 0x000;
constexpr uint16_t kDimFlag = 0x01A;
constexpr uint16_t kArraysUsed = 0x01B;
constexpr uint16_t kOptionBase = 0x01C;
constexpr uint16_t kUsrTable = 0x01E;
constexpr uint16_t kUsrEntryBytes = 4;
constexpr uint16_t kBaseOffsetWord = 0x046;
constexpr uint16_t kSimpleChains = 0x048;
constexpr uint16_t kArrayChains = 0x07C;
constexpr uint16_t kVariableEnd = 0x0B0;
constexpr uint16_t kTemporaryTop = 0x0B2;
constexpr uint16_t kLimit = 0x0B4;
constexpr uint16_t kNextFreeParagraph = 0x0B6;
constexpr uint16_t kHoleTableStartWord = 0x0B8;
constexpr uint16_t kHoleTableEndWord = 0x0BA;
constexpr uint16_t kNameLetter = 0x0BC;
constexpr uint16_t kNameType = 0x0BE;
constexpr uint16_t kNameLength = 0x0BF;
constexpr uint16_t kNameBytes = 0x0C0;
constexpr uint16_t kNameBufferBytes = 20;
constexpr uint16_t kSubscriptCount = 0x0D0;
constexpr uint16_t kArrayDataSize = 0x0D2;
constexpr uint16_t kArrayNewEnd = 0x0D4;
constexpr uint16_t kLookupMode = 0x0D6;
constexpr uint16_t kZeroArea = 0x0DE;
constexpr uint16_t kHoleCount = 0x0E6;
constexpr uint16_t kHoleTable = 0x0E8;
constexpr uint16_t kMaxHoles = 64;
constexpr uint16_t kVariableArea = 0x1E8;

constexpr uint8_t kLookupRead = 2;
constexpr uint8_t kLookupCreate = 0;
// Type-byte marks of the entries that share the chains with plain variables.
constexpr uint8_t kFunctionMark = 0x30;
constexpr uint8_t kArrayMark = 0x80;
}  // namespace variable_segment

// The name buffer's first four bytes, as one word: letter index (a word), type byte, name length
// (of the name's bytes after its letter).
constexpr uint32_t NameHead(uint8_t letter_index, uint8_t type, uint8_t length) {
  return uint32_t{letter_index} | uint32_t{type} << 16 | uint32_t{length} << 24;
}

// The name buffer as a lookup leaves it: `head` (NameHead), then the name's bytes after its
// letter, `name_byte(i)` the i-th. `Bytes` is the segment's view or its bytes in the image
// (Byte, SetByte and SetWord). Every lookup writes the buffer here, whether it read the name
// from the text or knew it.
template <typename Bytes, typename NameByte>
inline void WriteNameBuffer(Bytes& bytes, uint32_t head, NameByte name_byte) {
  namespace vs = variable_segment;
  static_assert(vs::kNameType == vs::kNameLetter + 2 && vs::kNameLength == vs::kNameType + 1);
  bytes.SetWord(vs::kNameLetter, static_cast<uint16_t>(head));
  bytes.SetWord(vs::kNameType, static_cast<uint16_t>(head >> 16));
  const uint8_t length = static_cast<uint8_t>(head >> 24);
  for (uint16_t i = 0; i < length; ++i) {
    bytes.SetByte(static_cast<uint16_t>(vs::kNameBytes + i), name_byte(i));
  }
}

// The name buffer as a lookup leaves it once it has found, by its name, the entry at `entry`:
// the entry holds the name bytes as the lookup read them from the text.
template <typename Bytes>
inline void WriteFoundName(Bytes& bytes, uint32_t head, uint16_t entry) {
  WriteNameBuffer(bytes, head,
                  [&](uint16_t i) { return bytes.Byte(static_cast<uint16_t>(entry + 2 + i)); });
}

// The name buffer as a lookup of the name leaves it, laid into `image` (the buffer's bytes from
// its letter on) for a form that writes them later; `name_bytes` are the name's bytes after its
// letter. Returns how many bytes it laid.
inline uint8_t WriteNameImage(uint8_t* image, uint32_t head, const uint8_t* name_bytes) {
  namespace vs = variable_segment;
  struct ImageBytes {
    uint8_t* at;
    void SetWord(uint16_t offset, uint16_t value) {
      at[offset - vs::kNameLetter] = static_cast<uint8_t>(value);
      at[offset - vs::kNameLetter + 1] = static_cast<uint8_t>(value >> 8);
    }
    void SetByte(uint16_t offset, uint8_t value) { at[offset - vs::kNameLetter] = value; }
  } bytes{image};
  WriteNameBuffer(bytes, head, [&](uint16_t i) { return name_bytes[i]; });
  return static_cast<uint8_t>(vs::kNameBytes - vs::kNameLetter + (head >> 24));
}

// Typed access to the header fields of the current VariableSegment.
class VariableSegmentHeader {
 public:
  VariableSegmentHeader(Memory& memory, uint16_t segment) : view_(memory, segment) {}

  uint16_t segment() const { return view_.segment(); }
  // Any offset of the segment: the header fields, and the entries the lookups walk.
  uint8_t Byte(uint16_t offset) const { return view_.Byte(offset); }
  void SetByte(uint16_t offset, uint8_t value) { view_.SetByte(offset, value); }
  uint16_t Word(uint16_t offset) const { return view_.Word(offset); }
  void SetWord(uint16_t offset, uint16_t value) { view_.SetWord(offset, value); }

  uint16_t VariableEnd() const { return Word(variable_segment::kVariableEnd); }
  void SetVariableEnd(uint16_t value) { SetWord(variable_segment::kVariableEnd, value); }
  uint16_t TemporaryTop() const { return Word(variable_segment::kTemporaryTop); }
  void SetTemporaryTop(uint16_t value) { SetWord(variable_segment::kTemporaryTop, value); }
  uint16_t Limit() const { return Word(variable_segment::kLimit); }
  void SetLimit(uint16_t value) { SetWord(variable_segment::kLimit, value); }
  uint16_t NextFreeParagraph() const { return Word(variable_segment::kNextFreeParagraph); }
  void SetNextFreeParagraph(uint16_t value) {
    SetWord(variable_segment::kNextFreeParagraph, value);
  }
  uint16_t HoleCount() const { return Word(variable_segment::kHoleCount); }
  // Sets the count and the table-end word together, so they never disagree.
  void SetHoleCount(uint16_t count) {
    SetWord(variable_segment::kHoleCount, count);
    SetWord(variable_segment::kHoleTableEndWord,
            static_cast<uint16_t>(variable_segment::kHoleTable + 4 * count));
  }
  // Chain heads: 0 for an empty chain, else the first entry's type-byte offset minus 01E8.
  uint16_t SimpleChain(int letter) const { return Word(SimpleChainWord(letter)); }
  uint16_t ArrayChain(int letter) const { return Word(ArrayChainWord(letter)); }
  static uint16_t SimpleChainWord(int letter) {
    return static_cast<uint16_t>(variable_segment::kSimpleChains + 2 * letter);
  }
  static uint16_t ArrayChainWord(int letter) {
    return static_cast<uint16_t>(variable_segment::kArrayChains + 2 * letter);
  }
  uint8_t DefaultType(int letter) const {
    return Byte(static_cast<uint16_t>(variable_segment::kDefaultTypeTable + letter));
  }
  uint8_t OptionBase() const { return Byte(variable_segment::kOptionBase); }
  bool DimFlag() const { return Byte(variable_segment::kDimFlag) != 0; }

 private:
  SegmentView view_;
};

// The data size and paragraph fields of the array entry at `type_byte`.
struct ArrayBlock {
  uint16_t size;
  uint16_t paragraph;
  uint16_t paragraph_field;
};
inline ArrayBlock ArrayBlockOf(const Memory& memory, uint16_t segment, uint16_t type_byte) {
  const uint8_t name_length = memory.Read8(segment, static_cast<uint16_t>(type_byte + 1));
  const uint16_t value = static_cast<uint16_t>(type_byte + 2 + name_length);
  const uint16_t size_field = static_cast<uint16_t>(value + 2 + 2 * memory.Read16(segment, value));
  const uint16_t paragraph_field = static_cast<uint16_t>(size_field + 2);
  return {memory.Read16(segment, size_field), memory.Read16(segment, paragraph_field),
          paragraph_field};
}

}  // namespace basic
