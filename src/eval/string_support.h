// Helpers shared by the string functions: writing a result at the temporary top, the
// OutputSlot of the substring functions, and reading a string argument's bytes.
#pragma once

#include <cstdint>
#include <span>

#include "eval/registers.h"

namespace basic {

class Evaluator;

// Makes room for `reserve` bytes at the temporary top (error 14) and returns the top.
uint16_t TemporarySpace(Evaluator& evaluator, uint16_t reserve);
// Writes one byte at offset `at` of the VariableSegment.
void PutTemporaryByte(Evaluator& evaluator, uint16_t at, uint8_t byte);
// Writes `text` from offset `at` of the VariableSegment, or `count` copies of `byte`; as byte
// after byte, offsets wrapping within the segment.
void PutTemporaryBytes(Evaluator& evaluator, uint16_t at, std::span<const uint8_t> text);
void FillTemporary(Evaluator& evaluator, uint16_t at, uint8_t count, uint8_t byte);
// Copies the bytes of a string (`out` holds at least 255) as reading them one by one does.
void CopyStringOut(Evaluator& evaluator, const StringResult& string, uint8_t* out);
// The byte `index` of the last StringResult.
uint8_t ResultByte(Evaluator& evaluator, uint16_t index);

// The substring functions' frame: 255 bytes reserved at the temporary top, the string argument
// evaluated above them. Finish copies nothing; callers write the result at slot() and return
// Finish(length), which releases the argument.
class OutputSlot {
 public:
  explicit OutputSlot(Evaluator& evaluator);
  uint16_t slot() const { return slot_; }
  // The argument's length and its first byte's offset (in the VariableSegment).
  uint8_t length() const { return length_; }
  uint16_t argument() const { return argument_; }
  // Moves `count` bytes of the argument from position `from` (0-based) into the slot.
  void CopyDown(uint16_t from, uint8_t count);
  uint8_t Finish(uint8_t result_length);

 private:
  Evaluator& evaluator_;
  uint16_t slot_;
  uint8_t length_;
  uint16_t argument_;
};

}  // namespace basic
