// TypedLine: a line typed for INPUT, copied out of the line buffer, cut into items by the
// keyboard rules (quoted and unquoted strings, numbers, commas between items).
#pragma once

#include <array>
#include <cstdint>

#include "numeric/number.h"

namespace basic {

class TypedLine {
 public:
  // `bytes` are the `length` characters typed (the carriage return not included); in
  // double-byte mode a character led by 06h is taken whole.
  TypedLine(const uint8_t* bytes, uint16_t length, bool double_byte_mode);

  // Where a string item lies in the line: its first character and length.
  struct Item {
    uint16_t start = 0;
    uint16_t length = 0;
  };

  // A string item: blanks and line feeds skipped; a quoted item runs to the next quote (or the
  // line end) and what follows it up to the next comma is dropped; an unquoted one runs to the
  // next comma or the line end, trailing blanks included.
  Item StringItem();
  // A number of `type` read by the number scanner (kOverflow passes through); an empty item
  // reads as 0. Blanks after the number are skipped.
  Number NumberItem(TypeCode type);
  // After an item: true (and the comma taken) when a comma follows.
  bool TakeComma();
  bool AtEnd() const { return position_ >= length_; }

 private:
  uint8_t At(uint16_t index) const { return index < length_ ? bytes_[index] : 0; }
  // One character's width in bytes at `index`: 3 for a double-byte character, else 1.
  uint16_t CharacterBytes(uint16_t index) const;

  std::array<uint8_t, 256> bytes_{};
  uint16_t length_;
  bool double_byte_mode_;
  uint16_t position_ = 0;
};

}  // namespace basic
