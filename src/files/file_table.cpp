// Selecting file slots, the sequential record buffering and closing.
#include "files/file_table.h"

#include <algorithm>
#include <cctype>

#include "core/interpreter.h"
#include "eval/evaluator.h"

namespace basic {
namespace {

constexpr uint8_t kFullCount = FileSlot::kSequentialRecord;

DosFiles& DosOf(Interpreter& interpreter) { return interpreter.machine().files(); }

void SetTransferToBuffer(Interpreter& interpreter, FileSlot slot) {
  DosOf(interpreter).SetTransferAddress(interpreter.work_area().segment(), slot.buffer(),
                                        TransferTarget::kScratchBuffer);
}

FileSlot SlotNumbered(Interpreter& interpreter, uint8_t number) {
  WorkArea& work_area = interpreter.work_area();
  if (number == 0 || number > work_area.Byte(work_area::kFileSlotCount)) {
    Raise(ErrorCode::kBadFileNumber);
  }
  return FileSlot::Numbered(work_area, number);
}

void MakeCurrent(Interpreter& interpreter, FileSlot slot) {
  interpreter.work_area().SetWord(work_area::kCurrentFileSlot, slot.offset());
}

}  // namespace

Fcb WorkFcb(Interpreter& interpreter) {
  return Fcb(interpreter.memory(), interpreter.work_area().segment(), work_area::kWorkFcb);
}

DosFiles& DosThroughTransferArea(Interpreter& interpreter) {
  DosFiles& dos = DosOf(interpreter);
  dos.SetTransferAddress(interpreter.work_area().segment(), work_area::kTransferArea);
  return dos;
}

void RaiseOnFailure(const DosResult& result, ErrorCode on_failure) {
  if (result.ok()) return;
  Raise(result.failure == DosFailure::kBadName ? ErrorCode::kBadFileName : on_failure);
}

FileSlot SelectFileByNumber(Interpreter& interpreter) {
  interpreter.text().Accept('#');
  return SlotNumbered(interpreter, interpreter.evaluator().EvaluateByte());
}

FileSlot SelectFileForDirection(Interpreter& interpreter, uint8_t direction) {
  const FileSlot slot = SlotNumbered(interpreter, interpreter.evaluator().EvaluateByte());
  if ((slot.mode() & file_mode::kDirectionBits) != direction) Raise(ErrorCode::kBadFileMode);
  MakeCurrent(interpreter, slot);
  return slot;
}

FileSlot OpenFileByNumber(Interpreter& interpreter) {
  const FileSlot slot = SlotNumbered(interpreter, interpreter.evaluator().EvaluateByte());
  if (!slot.is_open()) Raise(ErrorCode::kBadFileMode);
  return slot;
}

bool SameFileName(const DosName& one, const DosName& other) {
  return std::equal(one.begin(), one.end(), other.begin(),
                    [](uint8_t a, uint8_t b) { return std::toupper(a) == std::toupper(b); });
}

bool SlotHoldsFile(Interpreter& interpreter, FileSlot slot, uint8_t drive, const DosName& name) {
  const Fcb block = slot.fcb();
  if (block.drive() == drive && SameFileName(block.name(), name)) return true;
  return DosOf(interpreter).HoldsHostFile(block, drive, name);
}

bool IsOpenFile(Interpreter& interpreter, uint8_t drive, const DosName& name) {
  return AnyOpenSlot(interpreter.work_area(), [&](FileSlot slot) {
    return SlotHoldsFile(interpreter, slot, drive, name);
  });
}

FileSlot CurrentFile(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  return FileSlot(work_area, work_area.Word(work_area::kCurrentFileSlot));
}

uint8_t FileColumn(Interpreter& interpreter) {
  return interpreter.work_area().Byte(work_area::kFileColumn);
}

void FilePutChar(Interpreter& interpreter, uint8_t byte) {
  WorkArea& work_area = interpreter.work_area();
  if (byte == '\r') {
    work_area.SetByte(work_area::kFileColumn, 1);
  } else if (byte != '\n') {
    work_area.SetByte(work_area::kFileColumn,
                      static_cast<uint8_t>(work_area.Byte(work_area::kFileColumn) + 1));
  }
  FileSlot slot = CurrentFile(interpreter);
  work_area.SetByte(slot.position(), byte);
  const uint8_t count = static_cast<uint8_t>(slot.count() - 1);
  if (count != 0) {
    slot.set_count(count);
    return;
  }
  FileFlushRecord(interpreter, slot);
}

void FileFlushRecord(Interpreter& interpreter, FileSlot slot) {
  SetTransferToBuffer(interpreter, slot);
  // The buffer counts as empty whatever the write gives, so that a failing disk is reported
  // once per record rather than at every byte.
  slot.set_count(kFullCount);
  RaiseOnFailure(DosOf(interpreter).SequentialWrite(slot.fcb()), ErrorCode::kDiskFull);
}

bool FileReadRecord(Interpreter& interpreter, FileSlot slot) {
  SetTransferToBuffer(interpreter, slot);
  Fcb block = slot.fcb();
  const DosResult result = DosOf(interpreter).SequentialRead(block);
  slot.set_count(kFullCount);
  WorkArea& work_area = interpreter.work_area();
  if (result.code == DosResult::kOk) return true;
  if (result.code == DosResult::kPartial) {
    // A file of another program may end inside a record: the marker goes behind its last
    // byte, so that the padding is never read as data.
    const uint32_t records = uint32_t{block.current_block()} * 128 + block.current_record();
    const uint32_t valid = block.file_size() - (records - 1) * FileSlot::kSequentialRecord;
    if (valid < FileSlot::kSequentialRecord) {
      work_area.SetByte(static_cast<uint16_t>(slot.buffer() + valid), kFileEndMarker);
    }
    return true;
  }
  work_area.SetByte(slot.buffer(), kFileEndMarker);
  return false;
}

uint8_t FilePeekChar(Interpreter& interpreter) {
  FileSlot slot = CurrentFile(interpreter);
  const uint8_t byte = interpreter.work_area().Byte(slot.position());
  if (byte != kFileEndMarker) return byte;
  if (slot.end_flag()) Raise(ErrorCode::kInputPastEnd);
  slot.set_end_flag(true);
  return '\r';
}

bool FileAtEndMarker(Interpreter& interpreter) {
  return interpreter.work_area().Byte(CurrentFile(interpreter).position()) == kFileEndMarker;
}

uint8_t FileGetChar(Interpreter& interpreter) {
  FileSlot slot = CurrentFile(interpreter);
  WorkArea& work_area = interpreter.work_area();
  const uint8_t byte = work_area.Byte(slot.position());
  if (byte == kFileEndMarker) return FilePeekChar(interpreter);
  const uint8_t count = static_cast<uint8_t>(slot.count() - 1);
  if (count != 0) {
    slot.set_count(count);
    return byte;
  }
  // The last byte of the buffer: the next record is read before the byte is delivered. At the
  // end of a file without a marker the marker stands in the empty buffer, so the byte is
  // still delivered and the next read meets the end.
  if (slot.end_flag()) Raise(ErrorCode::kInputPastEnd);
  FileReadRecord(interpreter, slot);
  return byte;
}

// Closes the slot; false when the last record could not be written.
bool CloseAndReport(Interpreter& interpreter, FileSlot slot) {
  slot.set_end_flag(false);
  const uint8_t mode = slot.mode();
  if (mode == file_mode::kClosed) return true;
  slot.set_mode(file_mode::kClosed);
  bool written = true;
  if ((mode & file_mode::kDirectionBits) == file_mode::kOutput) {
    interpreter.work_area().SetByte(slot.position(), kFileEndMarker);
    SetTransferToBuffer(interpreter, slot);
    written = DosOf(interpreter).SequentialWrite(slot.fcb()).ok();
  }
  // The host file is let go even when its last record failed.
  DosOf(interpreter).Close(slot.fcb());
  interpreter.memory().StoreFill(interpreter.work_area().segment(), slot.fcb_offset(), 36, 0);
  return written;
}

void CloseSlot(Interpreter& interpreter, FileSlot slot) {
  if (!CloseAndReport(interpreter, slot)) Raise(ErrorCode::kDiskFull);
}

bool CloseAllFilesAndReport(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  const uint8_t slots = work_area.Byte(work_area::kFileSlotCount);
  bool written = true;
  for (uint8_t number = 1; number <= slots; ++number) {
    // A full disk on one file does not keep the others open.
    if (!CloseAndReport(interpreter, FileSlot::Numbered(work_area, number))) written = false;
  }
  return written;
}

void CloseAllFiles(Interpreter& interpreter) {
  if (!CloseAllFilesAndReport(interpreter)) Raise(ErrorCode::kDiskFull);
}

}  // namespace basic
