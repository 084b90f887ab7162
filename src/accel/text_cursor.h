// TextCursor: where a compiler reads the tokenized text, apart from the TextPointer (compiling
// reads an expression without moving it), with the blank skipping the evaluator's scanner does.
// Both compilers of the forms read through it.
#pragma once

#include <cstdint>

#include "core/text_scanner.h"

namespace basic {

class TextCursor {
 protected:
  explicit TextCursor(const TextScanner& text) : text_(text) {}

  uint8_t Raw() const { return text_.ByteAt(position_); }
  uint16_t WordAfter() const { return text_.WordAt(static_cast<uint16_t>(position_ + 1)); }
  void SkipBlanks() {
    while (Raw() == ' ') ++position_;
  }
  uint8_t Peek() {
    SkipBlanks();
    return Raw();
  }
  bool Expect(uint8_t byte) {
    if (Peek() != byte) return false;
    ++position_;
    return true;
  }

  const TextScanner& text_;
  uint16_t position_ = 0;
};

}  // namespace basic
