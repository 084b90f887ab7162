// The statement loop's scan between statements, shared with what NEXT remembers of it: past
// blanks and the colons of empty statements to the byte that starts a statement or ends a line.
#pragma once

#include <cstdint>

#include "core/work_area.h"

namespace basic::statement_scan {

// The position of the first byte from `at` that is neither a blank nor a colon, that byte in
// `byte`.
[[gnu::always_inline]] inline uint16_t SkipToStatement(const WorkArea& work_area, uint16_t at,
                                                       uint8_t& byte) {
  for (;;) {
    while (work_area.Byte(at) == ' ') ++at;
    byte = work_area.Byte(at);
    // Every statement token and letter lies above ":", so one test passes them.
    if (byte > ':') [[likely]]
      return at;
    if (byte != ':') return at;
    ++at;
  }
}

// Whether the line whose header is at `line` (the current line, ending) is the direct line,
// after which the run stops. A number at FFFFh wraps round the segment: that line and line 0
// take the long test, so that the usual one reads the number in one load.
[[gnu::always_inline]] inline bool EndsDirectLine(const WorkArea& work_area, uint16_t line) {
  if (static_cast<uint16_t>(line - 1) < 0xFFFE) [[likely]] {
    return work_area.Word(line) == 0;
  }
  return line == 0 || work_area.Word(line) == 0;
}

}  // namespace basic::statement_scan
