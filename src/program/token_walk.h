// The token walk over one ProgramLine: steps over whole items so that nothing inside a string,
// a comment or DATA, and no constant's value bytes, is taken for a line reference.
#pragma once

#include <cstdint>

#include "core/program_line.h"
#include "core/tokens.h"
#include "core/work_area.h"
#include "core/text_items.h"

namespace basic {

// Calls visit(offset) for the marker byte of every 0x1D / 0x1E reference in `line`'s text.
// The walk never leaves the line's own bytes, whatever they hold, and a reference counts only
// when its value bytes end before the line's carriage return.
template <typename Visit>
void ForEachLineReference(WorkArea& work_area, const ProgramLine& line, Visit visit) {
  const uint32_t end = line.address() + line.Size();
  const auto items = LineItems(work_area, end);
  for (uint32_t position = line.Text(); position < end;) {
    const uint8_t byte = work_area.Byte(static_cast<uint16_t>(position));
    switch (byte) {
      case token::kEndOfLine:
      case token::kRem:
      case '\'':
        return;
      case token::kData:
        position = items.DataEnd(position + 1);
        break;
      case token::kLinePointer:
      case token::kLineNumber:
        if (items.IsWholeReference(position)) visit(static_cast<uint16_t>(position));
        [[fallthrough]];
      default:
        position = items.ItemEnd(position);
        break;
    }
  }
}

}  // namespace basic
