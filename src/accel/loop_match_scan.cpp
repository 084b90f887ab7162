// LoopMatchScan: MatchScan through the remembered ends of earlier scans.
#include "accel/loop_match_scan.h"

#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "eval/variables.h"

namespace basic {

ScanMatch LoopMatchScan(Interpreter& interpreter, uint16_t position, uint16_t line, uint8_t opening,
                        uint8_t closing) {
  ScanMemory& memory = interpreter.acceleration().scan_memory();
  const uint32_t generation = interpreter.memory().generation();
  // The key leaves out `opening`, so a closing token must always come with the same opening one;
  // `closing` keeps these entries apart from the kElse, kThen and kGosub ones in the same memory.
  if (const ScanMemory::Match* known = memory.Find(position, line, closing, generation)) {
    return {true, known->position, known->line};
  }
  const ScanMatch match = MatchScan(interpreter, position, line, opening, closing);
  const WorkArea& work_area = interpreter.work_area();
  // A scan without a match leaves no entry, so it runs again next time; FindForSite raises
  // kForWithoutNext on it.
  if (match.found) {
    memory.Remember(position, line, closing, generation, {match.position, match.line}, work_area);
  }
  return match;
}

}  // namespace basic
