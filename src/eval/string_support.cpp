// Writing string-function results into the temporary area, and the OutputSlot frame.
#include "eval/string_support.h"

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"

namespace basic {

namespace {
// The largest length a uint8_t can return, so a slot has room for a result of any length.
constexpr uint16_t kSlotBytes = 255;
}  // namespace

uint16_t TemporarySpace(Evaluator& evaluator, uint16_t reserve) {
  return evaluator.interpreter().strings().ReserveTemporary(reserve);
}

void PutTemporaryByte(Evaluator& evaluator, uint16_t at, uint8_t byte) {
  Interpreter& interpreter = evaluator.interpreter();
  interpreter.memory().Store8(interpreter.work_area().VariableSegment(), at, byte);
}

void PutTemporaryBytes(Evaluator& evaluator, uint16_t at, std::span<const uint8_t> text) {
  Interpreter& interpreter = evaluator.interpreter();
  interpreter.memory().StoreCopyIn(interpreter.work_area().VariableSegment(), at, text.data(),
                                   text.size());
}

void FillTemporary(Evaluator& evaluator, uint16_t at, uint8_t count, uint8_t byte) {
  Interpreter& interpreter = evaluator.interpreter();
  interpreter.memory().StoreFill(interpreter.work_area().VariableSegment(), at, count, byte);
}

void CopyStringOut(Evaluator& evaluator, const StringResult& string, uint8_t* out) {
  // Reads through the string's own segment, since a StringResult need not lie in the variable
  // segment.
  evaluator.interpreter().memory().CopyOut(string.segment, string.offset, out, string.length);
}

uint8_t ResultByte(Evaluator& evaluator, uint16_t index) {
  const StringResult& result = evaluator.string_result();
  // The cast wraps the sum to 16 bits: offset 0xFFFF with index 1 reads offset 0.
  return evaluator.interpreter().memory().Read8(result.segment,
                                                static_cast<uint16_t>(result.offset + index));
}

OutputSlot::OutputSlot(Evaluator& evaluator) : evaluator_(evaluator) {
  StringSpace& strings = evaluator.interpreter().strings();
  slot_ = strings.ReserveTemporary(kSlotBytes);
  // The top must pass the slot before the argument is evaluated, or the argument's bytes would
  // land where the result goes. With slot_ at 1000, evaluation starts from 1255.
  strings.SetTemporaryTop(static_cast<uint16_t>(slot_ + kSlotBytes));
  length_ = evaluator.EvaluateConcatenation();
  argument_ = evaluator.string_result().offset;
}

void OutputSlot::CopyDown(uint16_t from, uint8_t count) {
  Interpreter& interpreter = evaluator_.interpreter();
  // The range is not checked against length_, so callers keep from + count within it. With
  // argument_ 1255, from 2 and count 3, bytes 1257 to 1259 move to slot_.
  interpreter.memory().StoreMove(interpreter.work_area().VariableSegment(), slot_,
                                 static_cast<uint16_t>(argument_ + from), count);
}

uint8_t OutputSlot::Finish(uint8_t result_length) {
  // Call this last: once the top is back at slot_, another evaluation may overwrite the result.
  evaluator_.interpreter().strings().SetTemporaryTop(slot_);
  return result_length;
}

}  // namespace basic
