// OPEN mode, [#]n, name [, record length]: the slot filled, the file found or created, and
// an append resumed behind the last byte written.
#include <algorithm>
#include <array>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "files/file_name.h"
#include "files/file_statements.h"
#include "files/file_table.h"

namespace basic {
namespace {

constexpr uint8_t kRecordBytes = FileSlot::kSequentialRecord;
constexpr uint16_t kMaximumRecordLength = 256;
// The buffer and the words behind it (record length, unused, record number).
constexpr uint16_t kClearedBytes = FileSlot::kBufferBytes + 6;

uint8_t ReadModeString(TextScanner& text) {
  text.SkipBlanks();
  if (text.NextRaw() != '"') Raise(ErrorCode::kSyntaxError);
  uint8_t letter = text.NextRaw();
  if (letter >= 'a' && letter <= 'z') letter = static_cast<uint8_t>(letter - 'a' + 'A');
  uint8_t mode;
  switch (letter) {
    case 'I':
      mode = file_mode::kInput;
      break;
    case 'O':
      mode = file_mode::kOutput;
      break;
    case 'R':
      mode = file_mode::kRandom;
      break;
    case 'A':
      mode = file_mode::kAppend;
      break;
    default:
      Raise(ErrorCode::kSyntaxError);
  }
  text.Expect('"');
  text.Expect(',');
  return mode;
}

// Two opens may share a file only when both may read it (input or random).
void CheckSharing(Interpreter& interpreter, FileSlot opening, uint8_t mode) {
  const Fcb block = opening.fcb();
  WorkArea& work_area = interpreter.work_area();
  const uint8_t slots = work_area.Byte(work_area::kFileSlotCount);
  for (uint8_t number = 1; number <= slots; ++number) {
    const FileSlot other = FileSlot::Numbered(work_area, number);
    if (other.offset() == opening.offset() || !other.is_open()) continue;
    if ((mode & 1) != 0 && (other.mode() & 1) != 0) continue;
    if (SlotHoldsFile(interpreter, other, block.drive(), block.name())) {
      Raise(ErrorCode::kIllegalFunctionCall);
    }
  }
}

// Append on a file that exists: the bytes of its last record up to the end marker go back
// into the buffer, and the next record written replaces that record. A file of other programs
// whose size is no multiple of 128 resumes in its partial last record behind its last byte, so
// none of its data is lost or overwritten; a marker in that record ends the data there too.
void ResumeAppend(Interpreter& interpreter, FileSlot slot) {
  Fcb block = slot.fcb();
  const uint32_t size = block.file_size();
  if (size == 0) {
    slot.set_count(kRecordBytes);
    return;
  }
  const uint32_t whole = size / kRecordBytes;
  const uint32_t tail = size % kRecordBytes;
  const uint32_t record = tail != 0 ? whole : whole - 1;
  const uint16_t valid = tail != 0 ? static_cast<uint16_t>(tail) : kRecordBytes;
  DosFiles& dos = interpreter.machine().files();
  WorkArea& work_area = interpreter.work_area();
  dos.SetTransferAddress(work_area.segment(), work_area::kTransferArea);
  block.set_random_record(record);
  const DosResult read = dos.RandomRead(block);
  if (read.code != DosResult::kOk && read.code != DosResult::kPartial) {
    Raise(ErrorCode::kInputPastEnd);
  }
  std::array<uint8_t, kRecordBytes> bytes;
  interpreter.memory().CopyOut(work_area.segment(), work_area::kTransferArea, bytes.data(),
                               bytes.size());
  const auto marker = std::find(bytes.begin(), bytes.begin() + valid, kFileEndMarker);
  const uint16_t kept = static_cast<uint16_t>(marker - bytes.begin());
  if (kept < kRecordBytes) {
    // The random read left the sequential position on this record: it is written again.
    interpreter.memory().StoreCopyIn(work_area.segment(), slot.buffer(), bytes.data(), kept);
    slot.set_count(static_cast<uint8_t>(kRecordBytes - kept));
    return;
  }
  // A full record without a marker: read once more in sequence, new data follows it.
  dos.SetTransferAddress(work_area.segment(), slot.buffer(), TransferTarget::kScratchBuffer);
  dos.SequentialRead(block);
  slot.set_count(kRecordBytes);
}

void OpenFound(Interpreter& interpreter, FileSlot slot, uint8_t mode) {
  DosFiles& dos = interpreter.machine().files();
  switch (mode) {
    case file_mode::kInput:
      FileReadRecord(interpreter, slot);
      FilePeekChar(interpreter);
      return;
    case file_mode::kOutput:
      dos.Close(slot.fcb());
      dos.Delete(slot.fcb());
      RaiseOnFailure(dos.Create(slot.fcb()), ErrorCode::kDiskFull);
      slot.set_count(kRecordBytes);
      return;
    case file_mode::kRandom:
      slot.fcb().set_record_size(slot.record_length());
      return;
    default:
      ResumeAppend(interpreter, slot);
  }
}

}  // namespace

void OpenStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint8_t mode = ReadModeString(text);
  FileSlot slot = SelectFileByNumber(interpreter);
  text.Expect(',');
  if (slot.is_open()) Raise(ErrorCode::kFileAlreadyOpen);
  ParseFileName(interpreter, slot.fcb(), FileNameRules{});
  WorkArea& work_area = interpreter.work_area();
  interpreter.memory().StoreFill(work_area.segment(), slot.buffer(), kClearedBytes, 0);
  if (mode == file_mode::kRandom) {
    uint16_t length = kRecordBytes;
    if (text.Accept(',')) {
      const int16_t value = interpreter.evaluator().EvaluateInteger();
      if (value < 1 || value > kMaximumRecordLength) Raise(ErrorCode::kIllegalFunctionCall);
      length = static_cast<uint16_t>(value);
    }
    slot.set_record_length(length);
  }
  text.RequireEndOfStatement();
  CheckSharing(interpreter, slot, mode);
  slot.set_end_flag(false);
  work_area.SetWord(work_area::kCurrentFileSlot, slot.offset());
  DosFiles& dos = interpreter.machine().files();
  const DosResult found = dos.Open(slot.fcb());
  if (found.ok()) {
    OpenFound(interpreter, slot, mode);
  } else {
    if (found.failure == DosFailure::kBadName) Raise(ErrorCode::kBadFileName);
    if (mode == file_mode::kInput) Raise(ErrorCode::kFileNotFound);
    RaiseOnFailure(dos.Create(slot.fcb()), ErrorCode::kDiskFull);
    if (mode == file_mode::kRandom) {
      slot.fcb().set_record_size(slot.record_length());
    } else {
      slot.set_count(kRecordBytes);
    }
  }
  slot.set_mode(mode);
}

void CloseStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.AtEndOfStatement()) {
    CloseAllFiles(interpreter);
    return;
  }
  do {
    CloseSlot(interpreter, SelectFileByNumber(interpreter));
  } while (text.Accept(','));
  text.RequireEndOfStatement();
}

void ResetStatement(Interpreter& interpreter) {
  interpreter.text().RequireEndOfStatement();
  CloseAllFiles(interpreter);
  interpreter.machine().files().DiskReset();
}

}  // namespace basic
