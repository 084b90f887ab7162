// CHAIN's variables: the selection of those kept and their move into the new VariableSegment.
#include "eval/kept_variables.h"

#include <algorithm>

#include "core/interpreter.h"
#include "eval/string_space.h"
#include "eval/variable_segment.h"
#include "numeric/number.h"

namespace basic {

namespace vs = variable_segment;

namespace {

// The smallest entry: link, type, name length and an integer's value.
constexpr uint16_t kSmallestEntry = 6;
constexpr uint16_t kLetters = 26;

bool IsFunctionEntry(uint8_t type) {
  return (type & vs::kArrayMark) == 0 && type > static_cast<uint8_t>(TypeCode::kDouble);
}

}  // namespace

void KeepVariables(Interpreter& interpreter, const std::vector<uint16_t>& kept, bool keep_all) {
  Memory& memory = interpreter.memory();
  StringSpace& strings = interpreter.strings();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  const VariableSegmentHeader h(memory, segment);
  // `removed` counts the bytes cut out below `start`, so that start + removed is where the
  // entry now at `start` stood when `kept` was made.
  uint16_t removed = 0;
  for (uint16_t start = vs::kVariableArea; start < h.VariableEnd();) {
    const uint16_t type_byte = static_cast<uint16_t>(start + 2);
    const uint16_t size = EntrySize(memory, segment, type_byte);
    // An area a POKE has broken ends the walk rather than cutting beyond its end.
    if (size < kSmallestEntry || uint32_t{start} + size > h.VariableEnd()) break;
    const uint8_t type = memory.Read8(segment, type_byte);
    const uint16_t original = static_cast<uint16_t>(type_byte + removed);
    if (!IsFunctionEntry(type) &&
        (keep_all || std::binary_search(kept.begin(), kept.end(), original))) {
      start = static_cast<uint16_t>(start + size);
      continue;
    }
    if ((type & vs::kArrayMark) != 0) {
      strings.RemoveArray(type_byte);
    } else {
      strings.RemoveVariable(type_byte);
    }
    removed = static_cast<uint16_t>(removed + size);
  }
  memory.Fill(segment, vs::kUsrTable, vs::kBaseOffsetWord - vs::kUsrTable, 0);
  strings.CompactStrings();
  strings.ReleaseTemporaries();
}

void MoveKeptVariables(Interpreter& interpreter, uint16_t old_segment) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  // The text limit held the new program below the old segment, so the new one is no higher.
  if (segment >= old_segment) return;
  const uint16_t shift = static_cast<uint16_t>((old_segment - segment) * 16);
  VariableSegmentHeader h(memory, segment);
  // Both segments end where the high data area begins, so the old header and entries lie at
  // `shift` in the new segment and the move stays within it.
  const uint16_t end = memory.Read16(old_segment, vs::kVariableEnd);
  memory.Move(segment, 0, shift, end);
  h.SetLimit(static_cast<uint16_t>(h.Limit() + shift));
  interpreter.strings().ShiftStrings(shift);
}

void ResetDeclarations(Interpreter& interpreter) {
  Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().VariableSegment();
  memory.Fill(segment, vs::kDefaultTypeTable, kLetters, static_cast<uint8_t>(TypeCode::kSingle));
  memory.Write8(segment, vs::kOptionBase, 0);
}

}  // namespace basic
