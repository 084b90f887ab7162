// KEY LOAD and KEY SAVE: the function-key texts read from and written to a key file of two
// 128-byte records; every other KEY statement is the console's.
#include <array>

#include "console/key_statement.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "files/file_name.h"
#include "files/file_statements.h"
#include "files/file_table.h"
#include "platform/memory_map.h"

namespace basic {
namespace {

constexpr uint16_t kRecordBytes = FileSlot::kSequentialRecord;
constexpr uint16_t kFileBytes = 2 * kRecordBytes;
// The texts of the 20 keys; KEY SAVE writes the bytes behind them too, to fill the records.
constexpr uint16_t kTableBytes = Keyboard::kFunctionKeys * Keyboard::kSlotBytes;

uint16_t TableByte(uint16_t index) {
  return static_cast<uint16_t>(Keyboard::FunctionKeySlotsOffset() + index);
}

// KEY LOAD name: the texts from the first 160 bytes of the two records; a second record that
// is partly there reads with zero bytes behind its end, a file without a second record is
// Input past end and changes nothing.
void KeyLoad(Interpreter& interpreter) {
  Fcb block = WorkFcb(interpreter);
  ParseFileName(interpreter, block, FileNameRules{});
  interpreter.text().RequireEndOfStatement();
  DosFiles& dos = DosThroughTransferArea(interpreter);
  RaiseOnFailure(dos.Open(block), ErrorCode::kFileNotFound);
  std::array<uint8_t, kFileBytes> bytes{};
  bool complete = true;
  for (uint16_t record = 0; complete && record < 2; ++record) {
    const DosResult read = dos.SequentialRead(block);
    complete = read.code == DosResult::kOk || read.code == DosResult::kPartial;
    interpreter.memory().CopyOut(interpreter.work_area().segment(), work_area::kTransferArea,
                                 bytes.data() + record * kRecordBytes, kRecordBytes);
  }
  dos.Close(block);
  if (!complete) Raise(ErrorCode::kInputPastEnd);
  interpreter.memory().StoreCopyIn(memory_map::kCodeSegment, TableByte(0), bytes.data(),
                                   kTableBytes);
}

// KEY SAVE name: the two records written from the start of the file, which is created when
// it is not there (a longer old file keeps its bytes behind them).
void KeySave(Interpreter& interpreter) {
  Fcb block = WorkFcb(interpreter);
  ParseFileName(interpreter, block, FileNameRules{});
  interpreter.text().RequireEndOfStatement();
  DosFiles& dos = DosThroughTransferArea(interpreter);
  if (!dos.Open(block).ok()) RaiseOnFailure(dos.Create(block), ErrorCode::kDiskFull);
  std::array<uint8_t, kRecordBytes> record;
  bool written = true;
  for (uint16_t first = 0; written && first < kFileBytes; first += kRecordBytes) {
    interpreter.memory().CopyOut(memory_map::kCodeSegment, TableByte(first), record.data(),
                                 record.size());
    interpreter.memory().StoreCopyIn(interpreter.work_area().segment(), work_area::kTransferArea,
                                     record.data(), record.size());
    written = dos.SequentialWrite(block).ok();
  }
  dos.Close(block);
  if (!written) Raise(ErrorCode::kDiskFull);
}

}  // namespace

void KeyOrKeyFileStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Accept(token::kLoad)) {
    KeyLoad(interpreter);
  } else if (text.Accept(token::kSave)) {
    KeySave(interpreter);
  } else {
    KeyStatement(interpreter);
  }
}

}  // namespace basic
