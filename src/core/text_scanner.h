// The TextPointer and the scanner operations every statement handler reads its operands with.
// The pointer is an offset into the WorkArea segment, where both the program text and the
// tokenized line buffer live.
#pragma once

#include <cstdint>

#include "core/tokens.h"
#include "core/work_area.h"
#include "errors/basic_error.h"

namespace basic {

class TextScanner {
 public:
  explicit TextScanner(const WorkArea& work_area) : work_area_(work_area) {}

  uint16_t position() const { return position_; }
  void set_position(uint16_t position) { position_ = position; }

  // The byte at the pointer, blanks not skipped.
  uint8_t PeekRaw() const { return work_area_.Byte(position_); }
  uint8_t NextRaw() { return work_area_.Byte(position_++); }
  uint8_t ByteAt(uint16_t offset) const { return work_area_.Byte(offset); }
  uint16_t WordAt(uint16_t offset) const { return work_area_.Word(offset); }

  // next: skip blanks, return the next byte and consume it.
  uint8_t Next() {
    const uint16_t at = BlanksSkipped();
    position_ = static_cast<uint16_t>(at + 1);
    return work_area_.Byte(at);
  }
  // peek: skip blanks, return the next byte without consuming it.
  uint8_t Peek() {
    const uint16_t at = BlanksSkipped();
    position_ = at;
    return work_area_.Byte(at);
  }
  void SkipBlanks() { position_ = BlanksSkipped(); }

  // ":" or carriage return, or ELSE while the statements of an IF run.
  bool AtEndOfStatement() {
    uint8_t byte = Peek();
    return byte == ':' || byte == '\r' || (byte == token::kElse && work_area_.IfFlag());
  }
  // Raises Syntax error unless at the end of the statement.
  void RequireEndOfStatement() {
    if (!AtEndOfStatement()) Raise(ErrorCode::kSyntaxError);
  }
  // Consumes `byte` (blanks skipped) or raises Syntax error.
  void Expect(uint8_t byte) {
    if (Next() != byte) Raise(ErrorCode::kSyntaxError);
  }
  // Consumes `byte` if it comes next (blanks skipped).
  bool Accept(uint8_t byte) {
    const uint16_t at = BlanksSkipped();
    const bool taken = work_area_.Byte(at) == byte;
    position_ = static_cast<uint16_t>(at + (taken ? 1 : 0));
    return taken;
  }

 private:
  // The position of the first non-blank at or after the pointer (walked in a register).
  uint16_t BlanksSkipped() const {
    uint16_t at = position_;
    while (work_area_.Byte(at) == ' ') ++at;
    return at;
  }

  // A copy of the view (the same bytes): every scan reaches the text one load sooner.
  const WorkArea work_area_;
  uint16_t position_ = 0;
};

}  // namespace basic
