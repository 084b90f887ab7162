// ScanMemory: where a forward scan from a position of the program text ended (FOR to its NEXT,
// WHILE to its WEND, a false IF to its ELSE, a true IF's THEN to the line its reference names),
// remembered so that it need not scan again.
#pragma once

#include <cstdint>

namespace basic {

// Entries are keyed by the scan's start position, line and closing token and stamped with the
// variables' lookup generation, which every change to the program text (through the resets)
// and every POKE moves on; only scans that start inside the program text are remembered, as
// the direct line is rewritten by each typed line without a reset.
class ScanMemory {
 public:
  struct Match {
    uint16_t position;  // just after the matching token
    uint16_t line;      // the line that holds it
  };

  // The remembered end of the scan from `position` on `line` for `closing`, or nullptr.
  const Match* Find(uint16_t position, uint16_t line, uint8_t closing, uint32_t generation) const {
    const Entry& entry = entries_[position % kEntries];
    if (entry.generation != generation || entry.position != position || entry.line != line ||
        entry.closing != closing) {
      return nullptr;
    }
    return &entry.match;
  }
  void Remember(uint16_t position, uint16_t line, uint8_t closing, uint32_t generation,
                Match match) {
    if (remembering_)
      entries_[position % kEntries] = Entry{generation, position, line, closing, match};
  }
  // Off: nothing is remembered, so every run scans (for the checks that run programs both ways
  // and compare the machines).
  void set_remembering(bool on) { remembering_ = on; }

 private:
  struct Entry {
    uint32_t generation = 0;  // 0: empty (lookup generations start at 1)
    uint16_t position = 0;
    uint16_t line = 0;
    uint8_t closing = 0;
    Match match{};
  };
  static constexpr uint16_t kEntries = 256;

  Entry entries_[kEntries];
  bool remembering_ = true;
};

}  // namespace basic
