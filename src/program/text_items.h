// The extent of each item of tokenized program text: a string literal, a comment, a DATA
// statement's text, a double-byte character, a constant or line reference with its value
// bytes, a function token. Every walk over stored text steps by these.
#pragma once

#include <cstdint>
#include <limits>

#include "core/work_area.h"
#include "program/tokens.h"

namespace basic {

// The size of an item whose size its first byte gives: a constant or line reference with its
// value bytes, a function token with its prefix, a double-byte character (the prefix and its
// two bytes, whatever they hold); 1 for any other byte.
constexpr uint32_t FixedItemSize(uint8_t first) {
  switch (first) {
    case token::kHexConstant:
    case token::kIntegerConstant:
    case token::kOctalConstant:
    case token::kLinePointer:
    case token::kLineNumber:
    case token::kDoubleByteChar:
      return 3;
    case token::kSingleConstant:
      return 5;
    case token::kDoubleConstant:
      return 9;
    case token::kFunctionPrefix:
      return 2;
    default:
      return 1;
  }
}

// Walks text read through byte_at(offset) and bounded by `end`: no byte from `end` on is read
// and no item reaches past it. Inside strings, comments and DATA a double-byte character is
// one unit, so neither of its two bytes is taken for a quote, a ":" or a carriage return.
template <typename ByteAt>
class TextItems {
 public:
  TextItems(ByteAt byte_at, uint32_t end) : byte_at_(byte_at), end_(end) {}

  // Past the item at `position`: a string literal whole, any other item by its FixedItemSize.
  uint32_t ItemEnd(uint32_t position) const {
    const uint8_t first = byte_at_(position);
    return first == '"' ? StringEnd(position) : Bounded(position + FixedItemSize(first));
  }

  // Whether the 0x1D / 0x1E marker at `position` holds a whole reference: its value bytes end
  // before the last byte, the line's carriage return, which no reference may take for its own.
  bool IsWholeReference(uint32_t position) const {
    return position + FixedItemSize(token::kLineNumber) < end_;
  }

  // For the string literal whose opening quote is at `position`: just past its closing quote,
  // or at the carriage return that cuts it short.
  uint32_t StringEnd(uint32_t position) const {
    for (position = Bounded(position + 1); position < end_; position = UnitEnd(position)) {
      const uint8_t byte = byte_at_(position);
      if (byte == '"') return position + 1;
      if (byte == token::kEndOfLine) break;
    }
    return position;
  }

  // The carriage return that ends a comment whose text begins at `position`.
  uint32_t CommentEnd(uint32_t position) const {
    while (position < end_ && byte_at_(position) != token::kEndOfLine) position = UnitEnd(position);
    return position;
  }

  // The ":" or carriage return that ends a DATA statement whose text begins at `position`;
  // a quoted ":" does not end it.
  uint32_t DataEnd(uint32_t position) const {
    while (position < end_) {
      const uint8_t byte = byte_at_(position);
      if (byte == ':' || byte == token::kEndOfLine) break;
      position = byte == '"' ? StringEnd(position) : UnitEnd(position);
    }
    return position;
  }

 private:
  uint32_t Bounded(uint32_t position) const { return position < end_ ? position : end_; }
  uint32_t UnitEnd(uint32_t position) const {
    return Bounded(position + (byte_at_(position) == token::kDoubleByteChar ? 3 : 1));
  }

  ByteAt byte_at_;
  uint32_t end_;
};

// The items of the work-area segment up to `end`. Without an end only a carriage return ends a
// walk, and offsets wrap at 64 KiB as the statement loop's do.
inline auto WorkAreaItems(const WorkArea& work_area,
                          uint32_t end = std::numeric_limits<uint32_t>::max()) {
  auto byte_at = [&work_area](uint32_t at) { return work_area.Byte(static_cast<uint16_t>(at)); };
  return TextItems<decltype(byte_at)>(byte_at, end);
}

}  // namespace basic
