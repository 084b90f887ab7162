// The remembered lookups and the operands and subscripts read directly through them.
#include "accel/remembered_lookups.h"

#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/grammar.h"
#include "eval/variable_segment.h"
#include "numeric/conversion.h"

namespace basic {

namespace vs = variable_segment;
using grammar::kEvaluationCheck;
using grammar::kEvaluationFrame;
using grammar::UnsignedConstant;

RememberedLookups::RememberedLookups(Interpreter& interpreter)
    : interpreter_(interpreter), memory_(interpreter.memory()) {}

// Both paths leave the TextPointer and the name buffer as a lookup read from the text does. A miss
// goes through FindInText and is then learned; a hit skips the name and, for a simple variable,
// the search too.
VariableRef RememberedLookups::Find(LookupMode mode) {
  Variables& variables = interpreter_.variables();
  const uint16_t start = interpreter_.text().position();
  const Lookup* known = Remembered(start);
  if (known == nullptr) {
    uint16_t name_end;
    const VariableRef ref = variables.FindInText(mode, name_end);
    Learn(start, name_end, ref);
    return ref;
  }
  TakeName(*known);
  if (!known->array) return SimpleRef(*known);
  // The subscripts may reuse the slot: what it says is taken first. The array's entry is
  // searched for after them, since they may create or move entries.
  const uint16_t parenthesis = known->end;
  // Evaluating the subscripts can come back into Find. Positions 512 apart share a slot, so a name
  // at 1512 can overwrite the entry for 1000, and `known` must not be read after this call.
  const VariableRef ref = variables.FindElement(mode);
  Learn(start, parenthesis, ref);
  return ref;
}

// Every false return comes before any state changes: the TextPointer, accumulator and `value` are
// untouched, so the caller can still evaluate the subscript in full.
bool RememberedLookups::ReadSubscript(int16_t& value) {
  TextScanner& text = interpreter_.text();
  uint16_t position = text.position();
  while (text.ByteAt(position) == ' ') ++position;
  const uint8_t byte = text.ByteAt(position);
  VariableRef ref;
  uint16_t end = 0;
  if (byte == token::kIntegerConstant) {
    // The token byte and its two-byte value: a constant at 100 ends at 103.
    end = static_cast<uint16_t>(position + 3);
  } else if (Variables::IsLetter(byte)) {
    ref = RememberedSimple(position, end);
    if (!ref.exists() || ref.value_type() == TypeCode::kString) return false;
  } else {
    return false;
  }
  while (text.ByteAt(end) == ' ') ++end;
  if (text.ByteAt(end) != ',' && text.ByteAt(end) != ')') return false;
  // An evaluation of its own: its stack check comes first.
  interpreter_.stack().Check(kEvaluationCheck + kEvaluationFrame);
  Variables& variables = interpreter_.variables();
  Number number;
  if (ref.exists()) {
    variables.SetLookupMode(LookupMode::kRead);
    number = variables.ReadNumber(ref);
  } else {
    number = UnsignedConstant(text.WordAt(static_cast<uint16_t>(position + 1)));
  }
  text.set_position(end);
  Accumulator& accumulator = interpreter_.evaluator().accumulator();
  // The unconverted number goes in first; the integer replaces it only once ToInteger has
  // returned.
  accumulator.Set(number);
  value = ToInteger(number);
  accumulator.SetInteger(value);
  return true;
}

bool RememberedLookups::ReadOperand() {
  TextScanner& text = interpreter_.text();
  Accumulator& accumulator = interpreter_.evaluator().accumulator();
  const uint8_t byte = text.PeekRaw();
  if (byte == token::kIntegerConstant) {
    const uint16_t value = static_cast<uint16_t>(text.position() + 1);
    accumulator.Set(UnsignedConstant(text.WordAt(value)));
    text.set_position(static_cast<uint16_t>(value + 2));
    return true;
  }
  if (!Variables::IsLetter(byte)) return false;
  const Lookup* known = Remembered(text.position());
  // An array is declined before TakeName moves the TextPointer, since its subscripts still have to
  // be evaluated.
  if (known == nullptr || known->array) return false;
  Variables& variables = interpreter_.variables();
  variables.SetLookupMode(LookupMode::kRead);
  TakeName(*known);
  const VariableRef ref = SimpleRef(*known);
  // The name is already taken here, so the error is raised with the TextPointer after it.
  // ReadSubscript instead returns false for a string.
  if (ref.value_type() == TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  accumulator.Set(variables.ReadNumber(ref));
  return true;
}

void RememberedLookups::TakeName(const Lookup& known) {
  VariableSegmentHeader h = interpreter_.variables().header();
  WriteFoundName(h, NameHead(known.letter, known.type, known.length), known.entry);
  interpreter_.text().set_position(known.end);
}

// Letter and length come from the name buffer, not from `ref`, so this must run before another
// name is read into it.
void RememberedLookups::Learn(uint16_t position, uint16_t end, const VariableRef& ref) {
  if (!ref.exists()) return;
  // An array found through its remembered lookup usually finds it still there.
  const Lookup* known = Remembered(position);
  if (known != nullptr && known->entry == ref.entry) return;
  const VariableSegmentHeader h = interpreter_.variables().header();
  Lookup lookup;
  // Read after the lookup, so an entry that the lookup itself created is stamped with the
  // generation that follows its writes.
  lookup.generation = memory_.generation();
  lookup.position = position;
  lookup.end = end;
  lookup.segment = h.segment();
  lookup.entry = ref.entry;
  lookup.letter = static_cast<uint8_t>(h.Word(vs::kNameLetter));
  lookup.type = static_cast<uint8_t>(ref.type & ~vs::kArrayMark);
  lookup.length = h.Byte(vs::kNameLength);
  lookup.array = ref.is_array_element();
  memo_.Remember(lookup, interpreter_.work_area());
}

}  // namespace basic
