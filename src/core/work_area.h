// The WorkArea: the interpreter's data segment in emulated memory. This view names every fixed
// field once; nobody else spells a WorkArea offset.
//
//   offset        size  field                                   owner
//   0000-001B     28    segment table (14 words, below)          start-up
//   001C          2     BIOS data-area segment                   console
//   001E          4     far pointer to the function-key texts    keyboard
//   004E-007F     50    work file-control blocks                 files
//   0080-00FF     128   command tail at start-up; disk transfer area, editor row table after
//   0100-017E           Accumulator and friends (kept in C++ registers; the bytes stay reserved)
//   017F-01A7           device and configuration settings (see the constants below)
//   01A8-01AF     8     stack floor, text limit, start and end of the program text
//   01B0-021F           execution state
//   0220          1     protected-program flag
//   0221          1     tokenizer state
//   0222-039F     382   line buffer
//   03A0-05A0     513   tokenized line buffer (one ProgramLine)
//   05A1-060B           saved stack pointer, last-line pointer, file-layer and evaluator state
//   060C-               file slots (count x 430 bytes), then the program text
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/memory.h"
#include "platform/segment_view.h"

namespace basic {

namespace work_area {
// Segment table.
constexpr uint16_t kCodeParagraphs = 0x00;
constexpr uint16_t kCodeSegment = 0x02;
constexpr uint16_t kParagraphsToStack = 0x04;
constexpr uint16_t kWorkAreaSegment = 0x06;
constexpr uint16_t kVariableLastOffset = 0x08;
constexpr uint16_t kVariableSegment = 0x0A;
constexpr uint16_t kStackParagraphs = 0x0C;
constexpr uint16_t kStackSegment = 0x0E;
constexpr uint16_t kHighDataParagraphs = 0x10;
constexpr uint16_t kHighDataSegment = 0x12;
constexpr uint16_t kTopOfUsableMemory = 0x14;
constexpr uint16_t kReserveParagraphs = 0x16;
constexpr uint16_t kDefaultDefSeg = 0x18;
constexpr uint16_t kReserveCopy = 0x1A;

constexpr uint16_t kBiosDataSegmentWord = 0x1C;
constexpr uint16_t kFunctionKeyTextsPointer = 0x1E;  // offset, then segment
constexpr uint16_t kWorkFcb = 0x4E;         // 44 bytes: the block of the commands by name
constexpr uint16_t kCommandTail = 0x80;
constexpr uint16_t kTransferArea = 0x80;     // 128 bytes once start-up has read the tail
// The screen editor's state over the same bytes while it runs (the Ready loop's line input, when
// no transfer is under way and none needs what the last one left): 25 row entries of three
// bytes (in-line flag, end column, line-ends flag), the current line's first row, its length
// and modified flag, and the row of the prompt it was entered from.
constexpr uint16_t kEditorRowTable = 0x80;
constexpr uint16_t kEditorLineRow = 0xCB;
constexpr uint16_t kEditorLineLength = 0xCC;  // word: up to 255 characters and the end mark
constexpr uint16_t kEditorLineModified = 0xCE;
constexpr uint16_t kEditorPromptRow = 0xCF;

// Device and configuration settings (017F-01A7).
constexpr uint16_t kScreenWidth = 0x17F;
constexpr uint16_t kScreenHeight = 0x180;
constexpr uint16_t kTextAttribute = 0x181;
constexpr uint16_t kDisplayPage = 0x182;
constexpr uint16_t kColorPair = 0x183;  // word: foreground low, background high
constexpr uint16_t kGraphicsColorByte = 0x185;
constexpr uint16_t kCursorVisible = 0x186;
constexpr uint16_t kPrinterColumn = 0x187;
constexpr uint16_t kPrinterWidth = 0x188;
constexpr uint16_t kPrinterPageLength = 0x189;
constexpr uint16_t kPrinterLineCount = 0x18A;
constexpr uint16_t kPrinterTopMargin = 0x18B;
constexpr uint16_t kPrinterBottomMargin = 0x18C;
constexpr uint16_t kSerialColumn = 0x18D;
constexpr uint16_t kSerialPorts = 0x18E;
constexpr uint16_t kFileSlotCount = 0x18F;
constexpr uint16_t kFileSlotSize = 0x190;      // word, 430
constexpr uint16_t kMaxRecordLength = 0x192;   // word, 256
constexpr uint16_t kAutoIncrement = 0x194;     // word, 10
constexpr uint16_t kDoubleByteMode = 0x196;    // 0 = on, anything else = off
constexpr uint16_t kKeywordShortcuts = 0x197;
constexpr uint16_t kLastPointX = 0x198;  // graphics last point: logical x, then y (words)
constexpr uint16_t kLastPointY = 0x19A;

// Program text bounds (01A8-01AF).
constexpr uint16_t kStackFloor = 0x1A8;
constexpr uint16_t kTextLimit = 0x1AA;
constexpr uint16_t kTextStart = 0x1AC;
constexpr uint16_t kTextEnd = 0x1AE;

// Execution state (01B0-021F).
constexpr uint16_t kDefSegSegment = 0x1B0;
constexpr uint16_t kDataLine = 0x1B2;          // DATA pointer: line address
constexpr uint16_t kDataPointer = 0x1B4;       // DATA pointer: text position
constexpr uint16_t kCurrentLine = 0x1B6;
constexpr uint16_t kCurrentStatement = 0x1B8;
constexpr uint16_t kIfFlag = 0x1BA;
constexpr uint16_t kStopLine = 0x1BB;
constexpr uint16_t kStopStatement = 0x1BD;
constexpr uint16_t kContNFlag = 0x1BF;
constexpr uint16_t kTraceMode = 0x1C0;
constexpr uint16_t kPendingKey = 0x1C1;        // word
constexpr uint16_t kPendingKeyHeld = 0x1C3;
constexpr uint16_t kOnErrorTarget = 0x1C4;
constexpr uint16_t kErrorHandlerRunning = 0x1C6;
constexpr uint16_t kErrValue = 0x1C7;
constexpr uint16_t kErlLine = 0x1C8;
constexpr uint16_t kResumePosition = 0x1CA;
constexpr uint16_t kGosubTop = 0x1CC;
constexpr uint16_t kLoopTop = 0x1CE;
constexpr uint16_t kTrapLevel = 0x1D0;       // byte: event code of a trap's subroutine level
constexpr uint16_t kDataInside = 0x1D1;      // byte: the DATA read position is inside a DATA
constexpr uint16_t kCallRoutine = 0x1D2;       // far address: offset, segment
constexpr uint16_t kEventTraps = 0x1EE;        // 01EE-021F: event-trap lines and states

constexpr uint16_t kProtectedFlag = 0x220;
constexpr uint16_t kTokenizerState = 0x221;
constexpr uint16_t kLineBuffer = 0x222;
constexpr uint16_t kLineBufferEnd = 0x3A0;
constexpr uint16_t kTokenizedLine = 0x3A0;

constexpr uint16_t kStatementStackPointer = 0x5A1;
constexpr uint16_t kLastLinePointer = 0x5A3;
constexpr uint16_t kCurrentFileSlot = 0x5A5;   // word: the slot the file statement works on
constexpr uint16_t kFileColumn = 0x5A7;        // byte: the output column of every file, from 1
constexpr uint16_t kFileArea = 0x60C;

constexpr uint16_t kSlotBytes = 430;
}  // namespace work_area

// Typed access to the WorkArea fields. The segment is fixed for the life of the interpreter
// and lies wholly inside the image (the constructor insists), so every access goes straight to
// its bytes without a test; only a word at offset FFFFh takes its high byte from offset 0.
class WorkArea {
 public:
  WorkArea(Memory& memory, uint16_t segment)
      : memory_(&memory), segment_(segment), bytes_(memory.SegmentBase(segment)) {
    if (bytes_ == nullptr) throw std::invalid_argument("the WorkArea segment must not wrap");
  }

  uint16_t segment() const { return segment_; }
  Memory& memory() const { return *memory_; }

  // Every statement reads its text through these.
  uint8_t Byte(uint16_t offset) const { return bytes_[offset]; }
  void SetByte(uint16_t offset, uint8_t value) { bytes_[offset] = value; }
  uint16_t Word(uint16_t offset) const {
    if (offset == 0xFFFF) [[unlikely]] {
      return static_cast<uint16_t>(bytes_[0xFFFF] | bytes_[0] << 8);
    }
    return SegmentView::LoadWord(bytes_ + offset);
  }
  void SetWord(uint16_t offset, uint16_t value) {
    if (offset == 0xFFFF) [[unlikely]] {
      bytes_[0xFFFF] = static_cast<uint8_t>(value);
      bytes_[0] = static_cast<uint8_t>(value >> 8);
      return;
    }
    SegmentView::StoreWord(bytes_ + offset, value);
  }

  // Program text bounds and execution state used on every statement.
  uint16_t TextStart() const { return Word(work_area::kTextStart); }
  uint16_t TextEnd() const { return Word(work_area::kTextEnd); }
  void SetTextEnd(uint16_t value) { SetWord(work_area::kTextEnd, value); }
  uint16_t TextLimit() const { return Word(work_area::kTextLimit); }
  uint16_t CurrentLine() const { return Word(work_area::kCurrentLine); }
  void SetCurrentLine(uint16_t value) { SetWord(work_area::kCurrentLine, value); }
  uint16_t CurrentStatement() const { return Word(work_area::kCurrentStatement); }
  void SetCurrentStatement(uint16_t value) { SetWord(work_area::kCurrentStatement, value); }
  bool IfFlag() const { return Byte(work_area::kIfFlag) != 0; }
  void SetIfFlag(bool on) { SetByte(work_area::kIfFlag, on ? 1 : 0); }
  uint16_t DefSegSegment() const { return Word(work_area::kDefSegSegment); }
  uint16_t VariableSegment() const { return Word(work_area::kVariableSegment); }
  uint8_t TraceMode() const { return Byte(work_area::kTraceMode); }
  uint8_t TextAttribute() const { return Byte(work_area::kTextAttribute); }

 private:
  Memory* memory_;
  uint16_t segment_;
  uint8_t* bytes_;  // the segment's first byte in the image
};

}  // namespace basic
