// The extent of each item of tokenized program text: a string literal, a comment, a DATA
// statement's text, a double-byte character, a constant or line reference with its value
// bytes, a function token. Every walk over stored text steps by these.
#pragma once

#include <cstdint>

#include "core/work_area.h"
#include "core/tokens.h"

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

// The text of the work-area segment: offsets wrap at 64 KiB, and only a carriage return ends a
// walk, as it does for the statement loop that reads the same text.
class SegmentText {
 public:
  explicit SegmentText(const WorkArea& work_area) : work_area_(work_area) {}
  uint8_t Byte(uint32_t at) const { return work_area_.Byte(static_cast<uint16_t>(at)); }
  static constexpr bool Within(uint32_t /*at*/) { return true; }
  static constexpr uint32_t Bounded(uint32_t at) { return at; }

 private:
  const WorkArea& work_area_;
};

// The bytes of one stored line up to `end`, the offset after its carriage return: no byte from
// `end` on is read, and no item reaches past it.
class LineText {
 public:
  LineText(const WorkArea& work_area, uint32_t end) : work_area_(work_area), end_(end) {}
  uint8_t Byte(uint32_t at) const { return work_area_.Byte(static_cast<uint16_t>(at)); }
  bool Within(uint32_t at) const { return at < end_; }
  uint32_t Bounded(uint32_t at) const { return at < end_ ? at : end_; }
  uint32_t end() const { return end_; }

 private:
  const WorkArea& work_area_;
  uint32_t end_;
};

// Walks a SegmentText or a LineText item by item. Inside strings, comments and DATA a
// double-byte character is one unit, so neither of its two bytes is taken for a quote, a ":"
// or a carriage return.
template <typename Text>
class TextItems {
 public:
  explicit TextItems(Text text) : text_(text) {}

  // Past the item at `position`: a string literal whole, any other item by its FixedItemSize.
  uint32_t ItemEnd(uint32_t position) const {
    const uint8_t first = text_.Byte(position);
    return first == '"' ? StringEnd(position) : text_.Bounded(position + FixedItemSize(first));
  }

  // For the string literal whose opening quote is at `position`: just past its closing quote,
  // or at the carriage return that cuts it short.
  uint32_t StringEnd(uint32_t position) const {
    for (++position; text_.Within(position);) {
      const uint8_t byte = text_.Byte(position);
      if (byte == '"') return position + 1;
      if (byte == token::kEndOfLine) return position;
      position += UnitSize(byte);
    }
    return text_.Bounded(position);
  }

  // The carriage return that ends a comment whose text begins at `position`.
  uint32_t CommentEnd(uint32_t position) const {
    return UnitsTo(position, token::kEndOfLine, false);
  }

  // The ":" or carriage return that ends a DATA statement whose text begins at `position`;
  // a quoted ":" does not end it.
  uint32_t DataEnd(uint32_t position) const { return UnitsTo(position, ':', true); }

  // Whether the 0x1D / 0x1E marker at `position` of a line holds a whole reference: its value
  // bytes end before the line's last byte, the carriage return, which no reference may take.
  bool IsWholeReference(uint32_t position) const {
    return position + FixedItemSize(token::kLineNumber) < text_.end();
  }

 private:
  // Steps unit by unit from `position` to the first `stop` or carriage return; with
  // `whole_strings` a string literal is stepped over whole, so a `stop` inside it is not seen.
  uint32_t UnitsTo(uint32_t position, uint8_t stop, bool whole_strings) const {
    while (text_.Within(position)) {
      const uint8_t byte = text_.Byte(position);
      if (byte == stop || byte == token::kEndOfLine) return position;
      position = whole_strings && byte == '"' ? StringEnd(position) : position + UnitSize(byte);
    }
    return text_.Bounded(position);
  }
  static constexpr uint32_t UnitSize(uint8_t byte) {
    return byte == token::kDoubleByteChar ? 3 : 1;
  }

  Text text_;
};

// The items of the work-area segment, and of the stored line that ends before `end`.
inline TextItems<SegmentText> WorkAreaItems(const WorkArea& work_area) {
  return TextItems<SegmentText>(SegmentText(work_area));
}
inline TextItems<LineText> LineItems(const WorkArea& work_area, uint32_t end) {
  return TextItems<LineText>(LineText(work_area, end));
}

}  // namespace basic
