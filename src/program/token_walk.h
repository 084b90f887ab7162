// The token walk over one ProgramLine: steps over whole items so that nothing inside a string,
// a comment or DATA, and no constant's value bytes, is taken for a line reference.
#pragma once

#include <cstdint>

#include "core/program_line.h"
#include "core/tokens.h"
#include "core/work_area.h"

namespace basic {

// Calls visit(offset) for the marker byte of every 0x1D / 0x1E reference in `line`'s text.
// The walk never leaves the line's own bytes, whatever they hold.
template <typename Visit>
void ForEachLineReference(WorkArea& work_area, const ProgramLine& line, Visit visit) {
  uint32_t position = line.Text();
  const uint32_t end = line.address() + line.Size();
  auto byte_at = [&](uint32_t at) { return work_area.Byte(static_cast<uint16_t>(at)); };
  // Moves `position` over a DATA statement's items to its ":" or the carriage return; a ":"
  // inside quotes does not end it.
  auto skip_data = [&]() {
    bool in_string = false;
    while (position < end) {
      uint8_t byte = byte_at(position);
      if (byte == token::kEndOfLine || (byte == ':' && !in_string)) return;
      if (byte == '"') in_string = !in_string;
      ++position;
    }
  };
  while (position < end) {
    uint8_t byte = byte_at(position);
    switch (byte) {
      case token::kEndOfLine:
        return;
      case token::kRem:
      case '\'':
        return;
      case token::kData:
        ++position;
        skip_data();
        break;
      case '"':
        ++position;
        while (position < end && byte_at(position) != '"' &&
               byte_at(position) != token::kEndOfLine) {
          ++position;
        }
        if (position < end && byte_at(position) == '"') ++position;
        break;
      case token::kFunctionPrefix:
        position += 2;
        break;
      case token::kDoubleByteChar:
        position += 3;
        break;
      case token::kHexConstant:
      case token::kIntegerConstant:
      case token::kOctalConstant:
        position += 3;
        break;
      case token::kSingleConstant:
        position += 5;
        break;
      case token::kDoubleConstant:
        position += 9;
        break;
      case token::kLinePointer:
      case token::kLineNumber:
        if (position + 3 <= end) visit(static_cast<uint16_t>(position));
        position += 3;
        break;
      default:
        ++position;
        break;
    }
  }
}

}  // namespace basic
