// READ and RESTORE: items taken from the program's DATA statements through the DATA pointer
// (the line in use, the read position, and whether that position lies inside a DATA).
#include <span>

#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "eval/string_space.h"
#include "numeric/scan_number.h"
#include "program/program_store.h"
#include "statements/assignment.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

// Each pass of the READ loop finds a DATA statement if the pointer is not inside one, looks up the
// target variable, cuts one item out of the program text and stores the new position. The pointer
// lives in the work area, so the next READ goes on where the last one stopped, while the item
// reader works on its own copy of the position until the item is accepted. RESTORE only moves the
// pointer; the search for DATA waits until a READ needs an item.
constexpr uint8_t kLineFeed = 0x0A;

class DataPointer {
 public:
  explicit DataPointer(WorkArea& work_area) : work_area_(work_area) {}
  uint16_t line() const { return work_area_.Word(work_area::kDataLine); }
  uint16_t position() const { return work_area_.Word(work_area::kDataPointer); }
  bool inside() const { return work_area_.Byte(work_area::kDataInside) != 0; }
  void Set(uint16_t line, uint16_t position, bool inside) {
    work_area_.SetWord(work_area::kDataLine, line);
    work_area_.SetWord(work_area::kDataPointer, position);
    work_area_.SetByte(work_area::kDataInside, inside ? 1 : 0);
  }

 private:
  WorkArea& work_area_;
};

// The quoted-string loop does not use this test, so a colon inside quotes is part of the item.
bool EndsDataStatement(uint8_t byte) { return byte == ':' || byte == token::kEndOfLine; }

// Reads DATA items from the text at the read position.
class DataReader {
 public:
  DataReader(Interpreter& interpreter, uint16_t position)
      : interpreter_(interpreter),
        work_area_(interpreter.work_area()),
        position_(position),
        double_byte_mode_(interpreter.keyboard().DoubleByteMode()) {}

  uint16_t position() const { return position_; }

  // Leading blanks are dropped, but blanks before the comma of an unquoted item stay in it. For
  // "A,B" in quotes, start is at A and end at the closing quote, giving length 3.
  void StoreString(const VariableRef& target) {
    SkipBlanksAndLineFeeds();
    uint16_t start = position_;
    uint16_t end;
    if (Byte() == '"') {
      start = ++position_;
      while (Byte() != '"' && Byte() != token::kEndOfLine) Step();
      end = position_;
      // A missing closing quote is accepted: the position then stays on the end of line, where
      // FinishItem sees the end of the statement.
      if (Byte() == '"') ++position_;
    } else {
      while (Byte() != ',' && !EndsDataStatement(Byte())) Step();
      end = position_;
    }
    const StringResult value{static_cast<uint16_t>(end - start), start, work_area_.segment()};
    StringSpace& strings = interpreter_.strings();
    strings.AssignString(strings.Descriptor(target.segment, target.offset), value);
  }

  void StoreNumber(const VariableRef& target) {
    uint8_t bytes[256];
    uint16_t length = 0;
    for (uint16_t at = position_; length < sizeof(bytes); ++at, ++length) {
      const uint8_t byte = work_area_.Byte(at);
      if (byte == ',' || EndsDataStatement(byte)) break;
      bytes[length] = byte;
    }
    const ScannedNumber scanned =
        ScanNumber(std::span<const uint8_t>(bytes, length), target.value_type());
    // Only the bytes the scan used are passed over, so leftover text is still there for FinishItem
    // to reject.
    position_ = static_cast<uint16_t>(position_ + scanned.length);
    interpreter_.variables().WriteNumber(target, scanned.value);
  }

  // After an item: true at the end of the DATA statement, false after a comma; anything else
  // (text after a closing quote, a number followed by letters) is error 13.
  bool FinishItem() {
    SkipBlanksAndLineFeeds();
    // The position stays on the terminator, and the next search for DATA starts from there.
    if (EndsDataStatement(Byte())) return true;
    if (Byte() != ',') Raise(ErrorCode::kTypeMismatch);
    ++position_;
    return false;
  }

 private:
  uint8_t Byte() const { return work_area_.Byte(position_); }
  // Passing a double-byte character as three bytes keeps its later bytes from being taken for a
  // quote, comma or colon.
  void Step() {
    position_ = static_cast<uint16_t>(
        position_ + (double_byte_mode_ && Byte() == token::kDoubleByteChar ? 3 : 1));
  }
  void SkipBlanksAndLineFeeds() {
    while (Byte() == ' ' || Byte() == kLineFeed) ++position_;
  }

  Interpreter& interpreter_;
  WorkArea& work_area_;
  uint16_t position_;
  bool double_byte_mode_;
};

// Moves the DATA pointer into the next DATA statement at or after the read position.
void FindNextData(Interpreter& interpreter, DataPointer& data) {
  if (data.line() >= interpreter.work_area().TextEnd()) Raise(ErrorCode::kOutOfData);
  const ScanMatch match = MatchScan(interpreter, data.position(), data.line(), 0, token::kData);
  if (!match.found) Raise(ErrorCode::kOutOfData);
  data.Set(match.line, match.position, true);
}

}  // namespace

void ReadStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  DataPointer data(interpreter.work_area());
  do {
    if (!data.inside()) FindNextData(interpreter, data);
    const VariableRef target = LookupForAssignment(interpreter);
    DataReader reader(interpreter, data.position());
    if (target.value_type() == TypeCode::kString) {
      reader.StoreString(target);
    } else {
      reader.StoreNumber(target);
    }
    const bool used_up = reader.FinishItem();
    // Reached only after FinishItem accepts the item, so an error leaves the pointer on the same
    // item. With DATA 1,2 inside stays true after 1 and becomes false after 2.
    data.Set(data.line(), reader.position(), !used_up);
  } while (text.Accept(','));
}

void RestoreStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  uint16_t line = work_area.TextStart();
  const uint8_t byte = text.Peek();
  if (byte == token::kLineNumber || byte == token::kLinePointer) {
    const uint16_t reference = text.position();
    // The operand word follows its token: with the token at 100, the word is at 101 and scanning
    // resumes at 103. After kLinePointer the word is used as the line's address directly; after
    // kLineNumber it must be looked up.
    line = text.WordAt(static_cast<uint16_t>(reference + 1));
    if (byte == token::kLineNumber) {
      const LineSearch search = interpreter.program().FindLine(line);
      if (!search.found) Raise(ErrorCode::kUndefinedLineNumber);
      line = search.address;
    }
    text.set_position(static_cast<uint16_t>(reference + 3));
  }
  // Checked before the pointer is set, so a statement with trailing text leaves it unchanged.
  text.RequireEndOfStatement();
  DataPointer(work_area).Set(line, ProgramLine(work_area, line).Text(), false);
}

}  // namespace basic
