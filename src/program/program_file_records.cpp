// Record transfers of program files through the work block and the disk transfer area.
#include "program/program_file_records.h"

#include "core/interpreter.h"
#include "files/file_table.h"

namespace basic {
void ProgramFileWriter::WriteRecord() {
  if (scrambled_) {
    // The zero padding of a partial record is encoded as well, since ReadRecord decodes whole
    // records and both scramblers must advance 128 steps for each.
    for (uint8_t& byte : record_) byte = scrambler_.Encode(byte);
  }
  DosFiles& dos = DosThroughTransferArea(interpreter_);
  interpreter_.memory().StoreCopyIn(interpreter_.work_area().segment(), work_area::kTransferArea,
                                    record_.data(), record_.size());
  // Cleared only after the copy, so that a partly filled next record carries zeros instead of old
  // data.
  record_.fill(0);
  used_ = 0;
  RaiseOnFailure(dos.GatheredSequentialWrite(WorkFcb(interpreter_)), ErrorCode::kDiskFull);
}

void ProgramFileWriter::Finish() {
  // Data that ends exactly on a record boundary adds no extra record.
  if (used_ != 0) WriteRecord();
  RaiseOnFailure(interpreter_.machine().files().FinishGathered(), ErrorCode::kDiskFull);
  CloseProgramFile(interpreter_);
}

ProgramFileReader::ProgramFileReader(Interpreter& interpreter) : interpreter_(interpreter) {
  if (!ReadRecord(true)) Raise(ErrorCode::kInputPastEnd);
}

bool ProgramFileReader::ReadRecord(bool first) {
  DosFiles& dos = DosThroughTransferArea(interpreter_);
  const DosResult result = dos.SequentialRead(WorkFcb(interpreter_));
  // used_ keeps its value here, so a reader at the end of its record tries again on the next call.
  if (result.code != DosResult::kOk && result.code != DosResult::kPartial) return false;
  interpreter_.memory().CopyOut(interpreter_.work_area().segment(), work_area::kTransferArea,
                                record_.data(), record_.size());
  // Tested before decoding: a plain 00h is stored as (00h + A7h) ^ 35h = 92h, with bit 7 set.
  if (first) scrambled_ = (record_[0] & 0x80) != 0;
  if (scrambled_) {
    for (uint8_t& byte : record_) byte = scrambler_.Decode(byte);
  }
  if (first) tokenized_ = record_[0] == 0 && record_[1] == 0;
  used_ = 0;
  return true;
}

void CloseProgramFile(Interpreter& interpreter) {
  interpreter.machine().files().Close(WorkFcb(interpreter));
}

}  // namespace basic
