// The items of INPUT # and LINE INPUT # (and their serial-port forms): how the bytes of a
// file or of the port are cut into items. The byte source is abstract, so the rules can be
// pinned down without a file.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/number.h"

namespace basic {

// Where the bytes come from. A file gives its end marker once as a carriage return and raises
// Input past end on a read after it; the serial port waits for each byte.
class ItemStream {
 public:
  virtual ~ItemStream() = default;
  virtual uint8_t GetChar() = 0;
  // Right after a carriage return ended a line: a file takes a line feed that follows and
  // peeks at the next byte (so that EOF turns true after the last line); the serial port reads
  // the next byte at once, dropping a line feed and holding anything else.
  virtual void AfterLineEnd() = 0;
};

// One item as read, at most 255 characters.
struct StreamItem {
  std::array<uint8_t, 255> bytes{};
  uint8_t length = 0;
};

// INPUT # item: blanks and line feeds skipped; a quoted item runs to the next quote and what
// follows it up to the next "," or carriage return is read and dropped; an unquoted one runs to
// the next "," or carriage return, trailing blanks included. The separator is consumed. At the
// 256th character the item is cut: that character is lost and the rest is the next item.
void ReadStreamItem(ItemStream& stream, bool double_byte_mode, StreamItem* item);

// LINE INPUT #: the bytes up to the next carriage return (not included), cut like an item.
void ReadStreamLine(ItemStream& stream, bool double_byte_mode, StreamItem* item);

// The number an item holds for a numeric variable of `type`: the scanner's errors pass
// through; text left after the number (blanks aside) is error 13.
Number StreamItemNumber(const StreamItem& item, TypeCode type);

}  // namespace basic
