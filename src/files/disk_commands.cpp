// The commands that work on files by name: KILL, NAME, FILES and LFILES, through the work
// block and the DOS searches into the work-area transfer area.
#include <array>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "files/file_name.h"
#include "files/file_statements.h"
#include "files/file_table.h"

namespace basic {
namespace {

constexpr uint8_t kHiddenOrSystem = 0x06;
constexpr int kEntryWidth = 15;
// A search result in the transfer area: the attribute and the name, as the search writes them.
constexpr uint16_t kFoundAttribute = work_area::kTransferArea + 6;
constexpr uint16_t kFoundName = work_area::kTransferArea + 8;

DosName FoundName(Interpreter& interpreter) {
  DosName name;
  WorkArea& work_area = interpreter.work_area();
  for (uint16_t i = 0; i < name.size(); ++i) name[i] = work_area.Byte(kFoundName + i);
  return name;
}

// Whether the entry the search found is open under some number: by the slot's name, or by
// its host file, which the slot may have opened under an alias that has moved since.
bool FoundIsOpen(Interpreter& interpreter, uint8_t drive, DosFiles& dos) {
  const DosName found = FoundName(interpreter);
  return AnyOpenSlot(interpreter.work_area(), [&](FileSlot slot) {
    const Fcb block = slot.fcb();
    return (block.drive() == drive && SameFileName(block.name(), found)) ||
           dos.FoundHeldBy(block);
  });
}

// Deletes every file the pattern matches, in the order the search lists them. The files are
// those the search found at the start: a deletion that moves the aliases of others (the next
// host file of a stem takes the freed number) makes none of them match.
void KillMatching(Interpreter& interpreter, const ParsedFileName& pattern) {
  DosFiles& dos = DosThroughTransferArea(interpreter);
  Fcb block = WorkFcb(interpreter);
  WriteFileName(interpreter, block, pattern);
  RaiseOnFailure(dos.SearchFirst(block), ErrorCode::kFileNotFound);
  do {
    if (FoundIsOpen(interpreter, pattern.drive, dos)) Raise(ErrorCode::kFileAlreadyOpen);
    RaiseOnFailure(dos.DeleteFound(), ErrorCode::kFileNotFound);
  } while (dos.SearchNext().ok());
}

// One listing entry: the name and extension bytes as stored, with a dot between, and blanks.
template <typename PutChar>
void PutEntry(Interpreter& interpreter, PutChar put) {
  const DosName name = FoundName(interpreter);
  for (int i = 0; i < 8; ++i) put(name[i]);
  put('.');
  for (int i = 8; i < 11; ++i) put(name[i]);
  for (int i = 0; i < 3; ++i) put(' ');
}

// The entries matching [name], on the screen or the printer; Break is tested after each.
void ListFiles(Interpreter& interpreter, bool to_printer) {
  TextScanner& text = interpreter.text();
  ParsedFileName pattern{static_cast<uint8_t>(interpreter.machine().files().CurrentDrive() + 1)};
  pattern.name.fill('?');
  if (!text.AtEndOfStatement()) pattern = EvaluateFileName(interpreter, FileNameRules{true});
  text.RequireEndOfStatement();
  Printer& printer = interpreter.printer();
  Console& console = interpreter.console();
  if (to_printer) printer.SetPrinterPageLength(0);
  DosFiles& dos = DosThroughTransferArea(interpreter);
  Fcb block = WorkFcb(interpreter);
  WriteFileName(interpreter, block, pattern);
  RaiseOnFailure(dos.SearchFirst(block), ErrorCode::kFileNotFound);
  do {
    if ((interpreter.work_area().Byte(kFoundAttribute) & kHiddenOrSystem) != 0) continue;
    if (to_printer) {
      PutEntry(interpreter, [&](uint8_t byte) { printer.PrinterPutChar(byte); });
      const uint8_t width = printer.PrinterWidth();
      if (width != Printer::kNoLineBreak && printer.PrinterColumn() + kEntryWidth >= width) {
        printer.PrinterNewLine();
      }
    } else {
      PutEntry(interpreter, [&](uint8_t byte) { console.ConsolePutChar(byte); });
      console.ConsolePutChar('\t');
      console.ConsoleClearToEndOfLine();
    }
    interpreter.keyboard().PollBreakKey();
  } while (dos.SearchNext().ok());
  if (to_printer) {
    printer.PrinterNewLine();
  } else {
    console.ConsoleNewLine();
  }
}

}  // namespace

// KILL name [, name ...]: every file matching each name; an empty name deletes nothing.
void KillStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  do {
    const ParsedFileName pattern = EvaluateFileName(interpreter, FileNameRules{true});
    if (pattern.empty) return;
    KillMatching(interpreter, pattern);
  } while (text.Accept(','));
  text.RequireEndOfStatement();
}

// NAME old AS new: one file renamed on its drive.
void NameStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const ParsedFileName old_name = EvaluateFileName(interpreter, FileNameRules{});
  if (IsOpenFile(interpreter, old_name.drive, old_name.name)) Raise(ErrorCode::kFileAlreadyOpen);
  text.Expect(token::kAs);
  const ParsedFileName new_name = EvaluateFileName(interpreter, FileNameRules{});
  text.RequireEndOfStatement();
  if (new_name.drive != old_name.drive) Raise(ErrorCode::kNameAcrossDisk);
  DosFiles& dos = DosThroughTransferArea(interpreter);
  Fcb block = WorkFcb(interpreter);
  WriteFileName(interpreter, block, new_name);
  const DosResult taken = dos.SearchFirst(block);
  if (taken.failure == DosFailure::kBadName) Raise(ErrorCode::kBadFileName);
  if (taken.ok() || SameFileName(old_name.name, new_name.name)) {
    Raise(ErrorCode::kFileAlreadyExists);
  }
  WriteFileName(interpreter, block, old_name);
  block.set_new_name(new_name.name);
  // A hidden host entry (a directory, a link) may hold the new name: the name is taken.
  const DosResult renamed = dos.Rename(block);
  if (renamed.failure == DosFailure::kExists) Raise(ErrorCode::kFileAlreadyExists);
  RaiseOnFailure(renamed, ErrorCode::kFileNotFound);
}

void FilesStatement(Interpreter& interpreter) { ListFiles(interpreter, false); }
void LfilesStatement(Interpreter& interpreter) { ListFiles(interpreter, true); }

}  // namespace basic
