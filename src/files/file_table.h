// The file table: selecting a slot by its number for a statement (CurrentFile), the 128-byte
// record buffering of sequential files, closing, and the DOS results as error codes.
#pragma once

#include <cstdint>

#include "errors/basic_error.h"
#include "files/file_slot.h"
#include "platform/dos_files.h"

namespace basic {

class Interpreter;

// The byte that ends the data of a sequential file and of an ASCII program file.
inline constexpr uint8_t kFileEndMarker = 0x1A;

// The work block of the commands that work by name (program files, KILL, NAME, FILES).
Fcb WorkFcb(Interpreter& interpreter);
// The DOS services with the work-area transfer area set for the next transfer or search.
DosFiles& DosThroughTransferArea(Interpreter& interpreter);

// A DOS result as the statement sees it: a name the host cannot hold is Bad file name, any
// other failure `on_failure`.
void RaiseOnFailure(const DosResult& result, ErrorCode on_failure);

// Blanks, an optional "#", a byte expression (Illegal function call above 255), slot n:
// Bad file number for 0 or above the slot count. The slot may be open or closed.
FileSlot SelectFileByNumber(Interpreter& interpreter);
// The number after a "#" the caller has read, for a slot whose mode goes in `direction`
// (file_mode::kInput or kOutput; append is output): Bad file mode otherwise. It becomes the
// CurrentFile.
FileSlot SelectFileForDirection(Interpreter& interpreter, uint8_t direction);
// The slot a file function names by a plain number: it must be open (Bad file mode).
FileSlot OpenFileByNumber(Interpreter& interpreter);

// Names as the disk compares them: letters regardless of case, so that two spellings of one
// host file are one file.
bool SameFileName(const DosName& one, const DosName& other);
// Whether the open slot holds the file that `name` on `drive` names: by its own name, or by
// its host file, which an alias may now name under another number than the slot was opened by.
bool SlotHoldsFile(Interpreter& interpreter, FileSlot slot, uint8_t drive, const DosName& name);
// Whether some open slot satisfies `holds`.
template <typename Holds>
bool AnyOpenSlot(WorkArea& work_area, Holds holds) {
  const uint8_t slots = work_area.Byte(work_area::kFileSlotCount);
  for (uint8_t number = 1; number <= slots; ++number) {
    const FileSlot slot = FileSlot::Numbered(work_area, number);
    if (slot.is_open() && holds(slot)) return true;
  }
  return false;
}
// Whether a file is open under some number.
bool IsOpenFile(Interpreter& interpreter, uint8_t drive, const DosName& name);

// The slot the running statement works on.
FileSlot CurrentFile(Interpreter& interpreter);

// Sequential transfers on the CurrentFile.
void FilePutChar(Interpreter& interpreter, uint8_t byte);
// The next byte; the end marker reads once as a carriage return, a read after it is Input
// past end.
uint8_t FileGetChar(Interpreter& interpreter);
uint8_t FilePeekChar(Interpreter& interpreter);
// The end marker is next (INPUT$ reads no further).
bool FileAtEndMarker(Interpreter& interpreter);
void FileFlushRecord(Interpreter& interpreter, FileSlot slot);
// Reads the next record into the buffer; false at the end of the file (the marker is then at
// the buffer start). A short last record gets the marker behind its bytes.
bool FileReadRecord(Interpreter& interpreter, FileSlot slot);

// The output column of file output, shared by every file.
uint8_t FileColumn(Interpreter& interpreter);

// Writes the last record of an output file and closes the slot (Disk full when the record
// cannot be written, the slot closed all the same). A closed slot is left as it is.
bool CloseAndReport(Interpreter& interpreter, FileSlot slot);
void CloseSlot(Interpreter& interpreter, FileSlot slot);
// Every slot in order; each one is closed even when another fails, then Disk full is raised.
void CloseAllFiles(Interpreter& interpreter);
// The same without raising, for the ways out of the session: false when a record was lost.
bool CloseAllFilesAndReport(Interpreter& interpreter);

}  // namespace basic
