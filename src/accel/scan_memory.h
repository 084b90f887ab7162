// ScanMemory: where a forward scan from a position of the program text ended (FOR to its NEXT,
// WHILE to its WEND, a false IF to its ELSE, a true IF's THEN to the line its reference names),
// remembered so that it need not scan again.
#pragma once

#include <cstdint>

#include "accel/position_memo.h"

namespace basic {

// Entries are keyed by the scan's start position, line and closing token and stamped with
// memory's write generation; only scans that start inside the program text are remembered.
class ScanMemory {
 public:
  struct Match {
    uint16_t position;  // just after the matching token
    uint16_t line;      // the line that holds it
  };

  // The remembered end of the scan from `position` on `line` for `closing`, or nullptr.
  const Match* Find(uint16_t position, uint16_t line, uint8_t closing, uint32_t generation) const {
    const Entry* entry = entries_.Find(position, generation, [=](const Entry& e) {
      return e.line == line && e.closing == closing;
    });
    return entry != nullptr ? &entry->match : nullptr;
  }
  void Remember(uint16_t position, uint16_t line, uint8_t closing, uint32_t generation, Match match,
                const WorkArea& work_area) {
    entries_.Remember(Entry{generation, position, line, closing, match}, work_area);
  }
  void set_remembering(bool on) { entries_.set_remembering(on); }
  void Forget() { entries_.Forget(); }

 private:
  struct Entry {
    uint32_t generation = 0;  // 0: empty (generations start at 1)
    uint16_t position = 0;
    uint16_t line = 0;
    uint8_t closing = 0;
    Match match{};
  };

  PositionMemo<Entry, 256> entries_;
};

}  // namespace basic
