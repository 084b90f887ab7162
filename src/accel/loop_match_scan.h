// Loop scans answered from the remembered ends of scans: the FOR to its NEXT, the WHILE to its
// WEND, without walking the text again while it is unchanged.
#pragma once

#include <cstdint>

#include "core/match_scan.h"

namespace basic {

class Interpreter;

// MatchScan for a loop statement, answered from the remembered scans when the same scan
// ran before and neither the program nor any poked byte has changed since.
ScanMatch LoopMatchScan(Interpreter& interpreter, uint16_t position, uint16_t line, uint8_t opening,
                        uint8_t closing);

}  // namespace basic
