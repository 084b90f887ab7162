// The PRINT USING formatter: one pass over a format string, copying its literal bytes and
// filling its string and numeric fields with items taken from a source. Pure: it knows nothing
// of the interpreter, so a table of format/value cases can pin it down.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/number.h"

namespace basic {

// A private copy of the format string, made once per statement.
struct UsingFormat {
  std::array<uint8_t, 255> bytes{};
  uint8_t length = 0;
};

// A string item, copied out of the string space by the source.
struct UsingString {
  std::array<uint8_t, 255> bytes{};
  uint8_t length = 0;
};

// Where a pass takes its items from. `first` is true for the first field of a pass, which
// takes the item the statement has reached; every later field of the pass first demands a
// "," or ";" in the statement (error 2). The wrong kind of value for the field is error 13.
class UsingItems {
 public:
  virtual ~UsingItems() = default;
  virtual Number NumberItem(bool first) = 0;
  virtual void StringItem(bool first, UsingString* item) = 0;
};

// The text one pass produces: one byte per format byte, more only for an exponent of three
// digits or double-byte characters placed in string fields.
struct UsingOutput {
  std::array<uint8_t, 768> bytes{};
  uint16_t length = 0;
};

// Runs one pass of `format` from its first byte, appending to `output`. Errors: 5 for a format
// without any field, more than 63 digit positions, or a currency symbol with exponent carets;
// 25 for a number that does not fit its field; and whatever the item source raises.
void RunUsingPass(const UsingFormat& format, UsingItems& items, bool double_byte_mode,
                  UsingOutput* output);

}  // namespace basic
