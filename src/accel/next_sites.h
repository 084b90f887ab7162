// NextSites: what a NEXT statement at a text position found for its variable (or that it names
// none), remembered so that its next round skips the blanks and the lookup of the name.
#pragma once

#include <cstdint>
#include <utility>

namespace basic {

// Entries are keyed by the position just after the NEXT token and stamped with the variables'
// lookup generation, which every change to the program text, to the variable chains or to the
// place of the variable segment, and every POKE, moves on. Only NEXT statements inside the
// program text are remembered (the direct line is rewritten without a new generation).
class NextSites {
 public:
  struct Site {
    uint32_t generation = 0;  // 0: empty (lookup generations start at 1)
    // The name buffer's first four bytes as the lookup leaves them: the letter index word,
    // the type byte and the name length (of the name's bytes after its letter).
    uint32_t name_head = 0;
    uint16_t position = 0;  // just after the NEXT token
    uint16_t end = 0;       // the TextPointer after the name (or on the end of statement)
    uint16_t offset = 0;    // the loop variable's value in the VariableSegment
    uint16_t entry = 0;     // its entry's type byte; 0: the NEXT names no variable
    // Where a round that goes on leads, for the loop frame's line and position last seen
    // (0: none yet): the line the statement loop's scan from there leaves current (the
    // frame's own line, or the next one when the body starts on it) and the first byte of
    // the body's first statement. Text bytes alone decide them.
    uint16_t body_line = 0;
    uint16_t body_position = 0;
    uint16_t first_line = 0;
    uint16_t first_statement = 0;
    // The VariableSegment's bytes in the image (its place moves the generation on).
    uint8_t* variables = nullptr;

    uint8_t length() const { return static_cast<uint8_t>(name_head >> 24); }
  };

  // The remembered site at `position`, or nullptr.
  const Site* Find(uint16_t position, uint32_t generation) const {
    const Site& site = sites_[uint32_t{position} % kSites];
    if (site.generation != generation || site.position != position) return nullptr;
    return &site;
  }
  Site* Find(uint16_t position, uint32_t generation) {
    return const_cast<Site*>(std::as_const(*this).Find(position, generation));
  }
  void Remember(const Site& site) {
    if (remembering_) sites_[site.position % kSites] = site;
  }
  // Off: nothing is remembered, so every run takes the scans and lookups (for the checks that
  // run programs both ways and compare the machines).
  void set_remembering(bool on) { remembering_ = on; }

 private:
  static constexpr uint16_t kSites = 64;

  Site sites_[kSites];
  bool remembering_ = true;
};

}  // namespace basic
