// Forward scans over tokenized text: the length of one text item, and MatchScan.
#include "core/match_scan.h"

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "core/work_area.h"
#include "core/text_items.h"

namespace basic {
namespace {

constexpr uint8_t kComment = '\'';

// The scan's position within the program: a text offset and the line that holds it.
class TextWalker {
 public:
  TextWalker(Interpreter& interpreter, uint16_t position, uint16_t line)
      : interpreter_(interpreter),
        work_area_(interpreter.work_area()),
        position_(position),
        line_(line) {}

  uint16_t position() const { return position_; }
  uint16_t line() const { return line_; }
  uint8_t Byte() const { return work_area_.Byte(position_); }
  void SkipBlanks() {
    while (Byte() == ' ') ++position_;
  }
  void StepItem() {
    position_ = static_cast<uint16_t>(position_ + TextItemLength(interpreter_, position_));
  }
  void StepByte() { ++position_; }
  // The rest of a REM or ' comment is text.
  void ToLineEnd() {
    position_ = static_cast<uint16_t>(WorkAreaItems(work_area_).CommentEnd(position_));
  }
  // At a carriage return: on to the next program line. False after the direct-mode line or
  // at the end of the program text (also for a line length that a POKE made point backwards,
  // which would otherwise keep the scan going round without a Break poll).
  bool NextLine() {
    ProgramLine current(work_area_, line_);
    if (current.Number() == 0) return false;
    uint16_t next = current.Next();
    if (next <= line_ || next >= work_area_.TextEnd()) return false;
    line_ = next;
    position_ = ProgramLine(work_area_, next).Text();
    return true;
  }
  // Skips the rest of a DATA statement: up to ":" or the line end.
  void SkipDataText() {
    position_ = static_cast<uint16_t>(WorkAreaItems(work_area_).DataEnd(position_));
  }

 private:
  Interpreter& interpreter_;
  WorkArea& work_area_;
  uint16_t position_;
  uint16_t line_;
};

}  // namespace

uint16_t TextItemLength(Interpreter& interpreter, uint16_t position) {
  return static_cast<uint16_t>(WorkAreaItems(interpreter.work_area()).ItemEnd(position) - position);
}

ScanMatch MatchScan(Interpreter& interpreter, uint16_t position, uint16_t line, uint8_t opening,
                    uint8_t closing) {
  TextWalker walker(interpreter, position, line);
  int depth = 0;
  bool statement_start = true;
  for (;;) {
    uint8_t byte = walker.Byte();
    if (statement_start) {
      walker.SkipBlanks();
      byte = walker.Byte();
      statement_start = false;
      if (byte == closing) {
        walker.StepByte();
        if (depth == 0) return {true, walker.position(), walker.line()};
        --depth;
        if (closing == token::kNext) {
          // Each further variable of the list closes one more level.
          for (byte = walker.Byte(); byte != ':' && byte != token::kEndOfLine;
               byte = walker.Byte()) {
            if (byte == token::kElse) break;
            walker.StepItem();
            if (byte != ',') continue;
            if (depth == 0) return {true, walker.position(), walker.line()};
            --depth;
          }
        }
        continue;
      }
      if (opening != 0 && byte == opening) {
        ++depth;
        walker.StepByte();
        continue;
      }
    }
    switch (byte) {
      case token::kEndOfLine:
        if (!walker.NextLine()) return {};
        statement_start = true;
        break;
      case ':':
      case token::kThen:
      case token::kElse:
        walker.StepByte();
        statement_start = true;
        break;
      case token::kRem:
      case kComment:
        walker.ToLineEnd();
        break;
      case token::kData:
        walker.StepByte();
        walker.SkipDataText();
        break;
      default:
        walker.StepItem();
        break;
    }
  }
}

}  // namespace basic
