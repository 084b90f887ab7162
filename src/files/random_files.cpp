// Random files: FIELD lays string variables over the record buffer, LSET and RSET fill a
// string in place, GET and PUT move one record between the buffer and the disk.
#include <algorithm>
#include <array>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "files/file_statements.h"
#include "files/file_table.h"
#include "graphics/graphics_entries.h"

namespace basic {
namespace {

// The location byte of a field variable's descriptor: its text lies in the WorkArea.
constexpr uint8_t kInWorkArea = 1;

// A string variable, simple or element, bound to a field or not (assignment's own lookup
// refuses field variables, which only these statements may fill).
VariableRef StringVariable(Interpreter& interpreter, ErrorCode otherwise) {
  interpreter.text().SkipBlanks();
  const VariableRef target = interpreter.variables().FindOrCreate();
  if (target.value_type() != TypeCode::kString) Raise(otherwise);
  return target;
}

// [#]n of GET and PUT: a file opened as random. "(" after the keyword would be the graphics
// statement of the same name, which this machine does not have.
FileSlot RandomFile(Interpreter& interpreter) {
  if (interpreter.text().Peek() == '(') Raise(ErrorCode::kIllegalFunctionCall);
  const FileSlot slot = SelectFileByNumber(interpreter);
  if (slot.mode() != file_mode::kRandom) Raise(ErrorCode::kBadFileMode);
  return slot;
}

// [, record]: the record number, the one after the last used by default; 1..32767.
uint16_t RecordNumber(Interpreter& interpreter, FileSlot slot) {
  TextScanner& text = interpreter.text();
  int32_t record = int32_t{slot.record_number()} + 1;
  if (text.Accept(',')) record = interpreter.evaluator().EvaluateInteger();
  text.RequireEndOfStatement();
  if (record <= 0 || record > 0x7FFF) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint16_t>(record);
}

// Points the block at the record (kept in the slot even when the transfer then fails) and
// the transfer area at the slot's buffer.
DosFiles& PrepareTransfer(Interpreter& interpreter, FileSlot slot, uint16_t record) {
  slot.set_record_number(record);
  slot.fcb().set_random_record(uint32_t{record} - 1);
  DosFiles& dos = interpreter.machine().files();
  dos.SetTransferAddress(interpreter.work_area().segment(), slot.buffer(),
                         TransferTarget::kScratchBuffer);
  return dos;
}

// LSET and RSET: the source cut or blank-padded to the target's length, written over the
// target's bytes where they lie; nothing is allocated and the descriptor stays.
void SetInPlace(Interpreter& interpreter, bool right) {
  TextScanner& text = interpreter.text();
  const VariableRef target = StringVariable(interpreter, ErrorCode::kSyntaxError);
  text.Expect('=');
  const StringResult& source = interpreter.evaluator().EvaluateString();
  StringSpace& strings = interpreter.strings();
  const StringDescriptor::Fields place = strings.Descriptor(target.segment, target.offset).Read();
  const uint16_t length = place.length;
  if (length == 0) return;
  std::array<uint8_t, 255> bytes;
  bytes.fill(' ');
  const uint16_t count = std::min(length, source.length);
  const uint16_t from = right && source.length > length ? source.length - length : 0;
  const uint16_t to = right && source.length < length ? length - source.length : 0;
  interpreter.memory().CopyOut(source.segment, static_cast<uint16_t>(source.offset + from),
                               bytes.data() + to, count);
  const uint16_t segment = place.location == 0 ? target.segment : interpreter.work_area().segment();
  interpreter.memory().StoreCopyIn(segment, place.text, bytes.data(), length);
}

}  // namespace

// FIELD [#]n, width AS variable [, width AS variable ...]
void FieldStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const FileSlot slot = SelectFileByNumber(interpreter);
  if (!slot.is_open()) Raise(ErrorCode::kIllegalFunctionCall);
  text.Expect(',');
  uint16_t position = slot.buffer();
  const uint32_t limit = uint32_t{slot.buffer()} + slot.record_length();
  StringSpace& strings = interpreter.strings();
  do {
    const uint8_t width = interpreter.evaluator().EvaluateByte();
    text.Expect(token::kAs);
    const VariableRef target = StringVariable(interpreter, ErrorCode::kIllegalFunctionCall);
    StringDescriptor descriptor = strings.Descriptor(target.segment, target.offset);
    strings.FreeString(descriptor);
    if (position + uint32_t{width} > limit) {
      descriptor.Set(0, 0, 0);
      Raise(ErrorCode::kFieldOverflow);
    }
    descriptor.Set(width, width == 0 ? 0 : kInWorkArea, width == 0 ? 0 : position);
    position = static_cast<uint16_t>(position + width);
  } while (text.Accept(','));
  text.RequireEndOfStatement();
}

void LsetStatement(Interpreter& interpreter) { SetInPlace(interpreter, false); }
void RsetStatement(Interpreter& interpreter) { SetInPlace(interpreter, true); }

// GET [#]n [, record]: a record that is not wholly in the file is Input past end. A "(" after
// the token starts the graphics form, GET (x1, y1)-(x2, y2), array.
void GetStatement(Interpreter& interpreter) {
  if (interpreter.text().Peek() == '(') return GraphicsGetStatement(interpreter);
  const FileSlot slot = RandomFile(interpreter);
  const uint16_t record = RecordNumber(interpreter, slot);
  DosFiles& dos = PrepareTransfer(interpreter, slot, record);
  if (!dos.RandomRead(slot.fcb()).ok()) Raise(ErrorCode::kInputPastEnd);
}

// PUT [#]n [, record]: a record beyond the end extends the file. A "(" after the token starts
// the graphics form, PUT (x, y), array [, operation].
void PutStatement(Interpreter& interpreter) {
  if (interpreter.text().Peek() == '(') return GraphicsPutStatement(interpreter);
  const FileSlot slot = RandomFile(interpreter);
  const uint16_t record = RecordNumber(interpreter, slot);
  DosFiles& dos = PrepareTransfer(interpreter, slot, record);
  RaiseOnFailure(dos.RandomWrite(slot.fcb()), ErrorCode::kDiskFull);
}

}  // namespace basic
