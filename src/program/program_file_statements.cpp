// SAVE, LOAD and MERGE: a program written in one of the three forms, replaced or merged.
#include <array>

#include "core/interpreter.h"
#include "files/file_table.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_file_records.h"
#include "program/program_files.h"
#include "program/program_store.h"

namespace basic {
namespace {

constexpr std::array<uint8_t, 3> kTemporaryExtension = {'$', '$', '$'};

void PutWord(ProgramFileWriter& writer, uint16_t word) {
  writer.Put(static_cast<uint8_t>(word));
  writer.Put(static_cast<uint8_t>(word >> 8));
}

// The header word, every line record as it stands, the end word and the marker.
void WriteTokenized(Interpreter& interpreter, ProgramFileWriter& writer) {
  WorkArea& work_area = interpreter.work_area();
  PutWord(writer, 0);
  const uint16_t end = work_area.TextEnd();
  for (uint16_t at = work_area.TextStart(); at < end; ++at) writer.Put(work_area.Byte(at));
  PutWord(writer, 0);
  writer.Put(kFileEndMarker);
}

// Each line as LIST shows it; a line longer than a listing can hold deletes the file.
void WriteAscii(Interpreter& interpreter, ProgramFileWriter& writer) {
  WorkArea& work_area = interpreter.work_area();
  ProgramStore& program = interpreter.program();
  for (uint16_t at = work_area.TextStart(); at < work_area.TextEnd();
       at = program.LineAt(at).Next()) {
    const DetokenizedLine line = DetokenizeLine(interpreter, at);
    if (line.overflow) {
      CloseProgramFile(interpreter);
      interpreter.machine().files().Delete(WorkFcb(interpreter));
      Raise(ErrorCode::kLineBufferOverflow);
    }
    for (uint16_t i = 0; i < line.length; ++i) {
      writer.Put(work_area.Byte(static_cast<uint16_t>(work_area::kLineBuffer + i)));
    }
  }
  writer.Put(kFileEndMarker);
}

DosName WithExtension(DosName name, const std::array<uint8_t, 3>& extension) {
  std::copy(extension.begin(), extension.end(), name.begin() + 8);
  return name;
}

// LOAD name, B: the file's bytes into the reserve area from offset 100h of its segment, for
// machine code to use; DEF SEG then points there. The image must leave 16 paragraphs of the
// reserve free and fit in its segment (Out of memory).
void LoadImage(Interpreter& interpreter) {
  constexpr uint16_t kImageOffset = 0x100;
  constexpr uint16_t kParagraph = 16;
  constexpr uint32_t kSpareParagraphs = 16;
  DosFiles& dos = interpreter.machine().files();
  Fcb block = WorkFcb(interpreter);
  RaiseOnFailure(dos.Open(block), ErrorCode::kFileNotFound);
  WorkArea& work_area = interpreter.work_area();
  const uint32_t paragraphs = (block.file_size() + kParagraph - 1) / kParagraph;
  const uint32_t reserve = work_area.Word(work_area::kReserveParagraphs);
  if (paragraphs + kSpareParagraphs > reserve) {
    CloseProgramFile(interpreter);
    Raise(ErrorCode::kOutOfMemory);
  }
  const uint16_t segment = work_area.Word(work_area::kTopOfUsableMemory);
  block.set_record_size(kParagraph);
  block.set_random_record(0);
  dos.SetTransferAddress(segment, kImageOffset);
  const DosFiles::BlockRead read = dos.RandomBlockRead(block, static_cast<uint16_t>(paragraphs));
  CloseProgramFile(interpreter);
  if (read.result.code == DosResult::kSegmentWrap) Raise(ErrorCode::kOutOfMemory);
  work_area.SetWord(work_area::kReserveCopy, static_cast<uint16_t>(paragraphs));
  work_area.SetWord(work_area::kDefSegSegment, segment);
  work_area.SetWord(work_area::kDefaultDefSeg, segment);
}

// After LOAD and MERGE: the files closed, a full reset, Ready; a last record the disk did not
// take is reported once the reset is done.
void EndLoad(Interpreter& interpreter) {
  interpreter.execution().ReturnToReady();
  const bool written = CloseAllFilesAndReport(interpreter);
  interpreter.resets().FullReset();
  if (!written) Raise(ErrorCode::kDiskFull);
}

}  // namespace

// SAVE name [, A | P | Q]: ASCII, tokenized (P changes nothing) or protected. An existing
// file is replaced through a temporary name, and the new file takes the old one's name in a
// single host step, so that one of the two is on the disk at every moment.
void SaveStatement(Interpreter& interpreter) {
  ParseProgramName(interpreter);
  const uint8_t option = ReadProgramOption(interpreter, "APQ");
  WorkArea& work_area = interpreter.work_area();
  if (work_area.Byte(work_area::kProtectedFlag) != 0) Raise(ErrorCode::kIllegalFunctionCall);
  interpreter.program().UnresolveAll();
  DosFiles& dos = interpreter.machine().files();
  Fcb block = WorkFcb(interpreter);
  const DosName name = block.name();
  bool temporary = false;
  if (dos.Open(block).ok()) {
    dos.Close(block);
    temporary =
        !std::equal(kTemporaryExtension.begin(), kTemporaryExtension.end(), name.begin() + 8);
    if (temporary) {
      block.set_name(WithExtension(name, kTemporaryExtension));
      dos.Delete(block);
    }
  }
  RaiseOnFailure(dos.Create(block), ErrorCode::kDiskFull);
  ProgramFileWriter writer(interpreter, option == 'Q');
  if (option == 'A') {
    WriteAscii(interpreter, writer);
  } else {
    WriteTokenized(interpreter, writer);
  }
  writer.Finish();
  if (!temporary) return;
  block.set_new_name(name);
  RaiseOnFailure(dos.RenameReplacing(block), ErrorCode::kFileNotFound);
}

// LOAD name [, R | B]: the program replaced; with R it runs at once and open files stay
// open; B loads a memory image instead and goes on with the next statement.
void LoadStatement(Interpreter& interpreter) {
  ParseProgramName(interpreter);
  const uint8_t option = ReadProgramOption(interpreter, "RB");
  if (option == 'B') {
    LoadImage(interpreter);
    return;
  }
  LoadProgram(interpreter, LoadMode::kReplace);
  if (option == 'R') {
    interpreter.resets().StartProgram(interpreter.work_area().TextStart());
    return;
  }
  EndLoad(interpreter);
}

// MERGE name: the file's lines go into the program, replacing lines of the same numbers.
void MergeStatement(Interpreter& interpreter) {
  ParseProgramName(interpreter);
  interpreter.text().RequireEndOfStatement();
  LoadProgram(interpreter, LoadMode::kMerge);
  EndLoad(interpreter);
}

}  // namespace basic
