// The message table. Codes 1..30 and 50..69 have slots; an empty slot, and every code outside
// those two runs, prints as the text of code 21.
#include "errors/error_messages.h"

#include <array>
#include <cstdint>

namespace basic {
namespace {

// The index is the error code itself, so the order is fixed and a blank must stay in place: the
// one at 22 keeps "Line buffer overflow" at 23.
constexpr std::array<std::string_view, 31> kLowMessages = {
    "",  // 0 is the Break stop, never printed through the table
    "NEXT without FOR",
    "Syntax error",
    "RETURN without GOSUB",
    "Out of DATA",
    "Illegal function call",
    "Overflow",
    "Out of memory",
    "Undefined line number",
    "Subscript out of range",
    "Duplicate definition",
    "Division by zero",
    "Illegal direct",
    "Type mismatch",
    "Out of string space",
    "String too long",
    "Printer not ready",
    "Can't continue",
    "Undefined user function",
    "No RESUME",
    "RESUME without error",
    "Unprintable error",
    "",
    "Line buffer overflow",
    "Position not on screen",
    "Print field overflow",
    "FOR without NEXT",
    "Out of stack",
    "Out of array space",
    "WHILE without WEND",
    "WEND without WHILE",
};

constexpr uint8_t kFirstHighCode = 50;
// The index is the code less 50: code 61 gives slot 11, "Disk full". The blanks hold the places of
// 60, 65 and 66.
constexpr std::array<std::string_view, 20> kHighMessages = {
    "Field overflow",
    "Port I/O error",
    "Bad file number",
    "File not found",
    "Bad file mode",
    "File already open",
    "Bad file data",
    "Disk I/O error",
    "File already exists",
    "Disk not ready",
    "",
    "Disk full",
    "Input past end",
    "Bad record number",
    "Bad file name",
    "",
    "",
    "Too many files",
    "File write protect",
    "NAME across disk",
};

}  // namespace

// The view returned points at a string literal, so it stays valid for the whole run and the caller
// frees nothing. It is never empty.
std::string_view ErrorMessageText(ErrorCode code) {
  auto number = static_cast<uint8_t>(code);
  std::string_view text;
  // Codes can be any byte, since RaiseCode casts a bare number, so both lookups are bounded by the
  // table sizes. Codes 31 to 49 and 70 to 255 match neither branch and leave `text` empty.
  if (number < kLowMessages.size()) {
    text = kLowMessages[number];
  } else if (number >= kFirstHighCode && number < kFirstHighCode + kHighMessages.size()) {
    text = kHighMessages[number - kFirstHighCode];
  }
  // One test serves blank slots and codes without a slot alike. Slot 21 must therefore keep its
  // text.
  if (text.empty()) text = kLowMessages[static_cast<uint8_t>(ErrorCode::kUnprintableError)];
  return text;
}

}  // namespace basic
