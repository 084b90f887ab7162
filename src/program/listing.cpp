// Detokenizer and the line ranges of LIST, LLIST and DELETE.
#include "program/listing.h"

#include <array>
#include <string_view>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "numeric/format_number.h"
#include "numeric/word_digits.h"
#include "program/keyword_table.h"
#include "program/program_store.h"
#include "core/text_items.h"

namespace basic {
namespace {

// Collects the listed text; whatever passes 319 characters is cut and noted.
class ListingText {
 public:
  void Put(uint8_t byte) {
    if (length_ >= kMaxListedText) {
      // Set only when a 320th character arrives; a text of exactly 319 still counts as whole.
      overflow_ = true;
      return;
    }
    bytes_[length_++] = byte;
  }
  void Put(std::string_view text) {
    for (char c : text) Put(static_cast<uint8_t>(c));
  }
  void Put(std::span<const uint8_t> text) {
    for (uint8_t c : text) Put(c);
  }
  bool overflow() const { return overflow_; }
  uint16_t length() const { return length_; }
  const uint8_t* data() const { return bytes_.data(); }
  // Does no bounds check: the array's two spare bytes take the carriage return and line feed even
  // after a cut. Call it once, after the last Put.
  void EndLine() {
    bytes_[length_++] = '\r';
    bytes_[length_++] = '\n';
  }

 private:
  std::array<uint8_t, kMaxListedText + 2> bytes_{};
  uint16_t length_ = 0;
  bool overflow_ = false;
};

class Detokenizer {
 public:
  Detokenizer(WorkArea& work_area, const ProgramLine& line)
      : work_area_(work_area),
        position_(line.Text()),
        end_(line.address() + line.Size()),
        items_(LineItems(work_area, end_)) {}

  // Bytes are taken strictly left to right. By the time a case runs, position_ is already one past
  // the byte it switches on, so the item lookups that need the item's own start get position_ - 1.
  void Run(ListingText& out) {
    while (!AtEnd() && !out.overflow()) {
      const uint8_t byte = Take();
      switch (byte) {
        case '\'':
          out.Put(byte);
          CopyTo(out, items_.CommentEnd(position_));
          break;
        case '"':
          out.Put(byte);
          CopyTo(out, items_.StringEnd(position_ - 1));
          break;
        case token::kLineNumber:
          // When the lookup refuses the reference, only its marker byte has been consumed: nothing
          // is listed for it and the walk resumes at the byte behind it.
          if (items_.IsWholeReference(position_ - 1)) {
            out.Put(DecimalWordDigits(TakeWord()).Text());
          }
          break;
        case token::kLinePointer:
          if (items_.IsWholeReference(position_ - 1)) {
            // The operand is the address of a line, so the number to show is read from that line's
            // header.
            out.Put(DecimalWordDigits(ProgramLine(work_area_, TakeWord()).Number()).Text());
          }
          break;
        case token::kHexConstant:
          out.Put("&H");
          out.Put(HexWordDigits(TakeWord()).Text());
          break;
        case token::kOctalConstant:
          out.Put("&O");
          out.Put(OctalWordDigits(TakeWord()).Text());
          break;
        case token::kIntegerConstant:
          PutNumber(out, Number::Of(static_cast<int16_t>(TakeWord())));
          break;
        case token::kSingleConstant:
          PutNumber(out, Number::Of(Single{static_cast<uint32_t>(TakeBytes(4))}));
          break;
        case token::kDoubleConstant:
          PutNumber(out, Number::Of(Double{TakeBytes(8)}));
          break;
        case token::kDoubleByteChar:
          out.Put(byte);
          CopyTo(out, items_.ItemEnd(position_ - 1));
          break;
        case token::kFunctionPrefix:
          // A prefix that is the last thing on the line lists nothing.
          if (!AtEnd()) out.Put(KeywordTable::FunctionName(Take()));
          break;
        default:
          if (byte >= token::kFirstKeyword && byte <= token::kLastKeyword) {
            out.Put(KeywordTable::TokenName(byte));
            // The text behind REM or DATA is copied raw, otherwise bytes in it with token values
            // would be expanded into keywords.
            if (byte == token::kRem) CopyTo(out, items_.CommentEnd(position_));
            if (byte == token::kData) CopyTo(out, items_.DataEnd(position_));
          } else if (byte >= 0x20) {
            // Values below 0x20 that matched no case are dropped without a trace.
            out.Put(byte);
          }
          break;
      }
    }
  }

 private:
  // The walk ends at the carriage return, and never goes past the line's own bytes.
  bool AtEnd() const { return position_ >= end_ || Peek() == token::kEndOfLine; }
  uint8_t Peek() const { return work_area_.Byte(static_cast<uint16_t>(position_)); }
  uint8_t Take() { return work_area_.Byte(static_cast<uint16_t>(position_++)); }
  uint16_t TakeWord() { return static_cast<uint16_t>(TakeBytes(2)); }
  // Low byte first: 0x34 0x12 gives 0x1234. The end of the line is not tested between operand
  // bytes, because an operand may contain 0x0D itself; line number 13 is stored as 0D 00. The
  // widening before the shift is needed for doubles, whose last byte moves up by 56 bits.
  uint64_t TakeBytes(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t{Take()} << (8 * i);
    return value;
  }
  void PutNumber(ListingText& out, Number value) {
    NumberText text = FormatNumber(value, SignBlank::kOff);
    out.Put(text.Text());
    if (text.listing_suffix != 0) out.Put(text.listing_suffix);
  }
  // The bytes of a string, comment or DATA text as they stand, up to `stop`.
  void CopyTo(ListingText& out, uint32_t stop) {
    while (position_ < stop) out.Put(Take());
  }

  WorkArea& work_area_;
  uint32_t position_;
  uint32_t end_;
  // Must stay declared after end_: the constructor builds it from end_, and members are
  // initialized in declaration order.
  TextItems<LineText> items_;
};

// A line number argument: a 0x1E reference, or "." for the last line. False when neither.
bool TakeLineArgument(Interpreter& interpreter, uint16_t* number) {
  TextScanner& text = interpreter.text();
  const uint8_t byte = text.Peek();
  if (byte == token::kLineNumber) {
    *number = text.WordAt(static_cast<uint16_t>(text.position() + 1));
    // Steps over the marker byte and the two-byte number behind it.
    text.set_position(static_cast<uint16_t>(text.position() + 3));
    return true;
  }
  if (byte == '.') {
    text.NextRaw();
    *number = interpreter.program().LastLineNumber();
    return true;
  }
  // Here neither the text position nor *number has changed, so the caller can go on to look for a
  // dash.
  return false;
}

}  // namespace

DetokenizedLine DetokenizeLine(Interpreter& interpreter, uint16_t address) {
  WorkArea& work_area = interpreter.work_area();
  const ProgramLine line(work_area, address);
  ListingText out;
  // The number and its blank count toward the 319 characters; a five-digit number leaves 313 for
  // the statements.
  out.Put(DecimalWordDigits(line.Number()).Text());
  out.Put(' ');
  Detokenizer(work_area, line).Run(out);
  out.EndLine();
  // A cut line is stored too, with its line end. Callers must check the overflow flag: ListRange
  // shows the cut line before raising, while WriteAscii deletes the file.
  work_area.memory().StoreCopyIn(work_area.segment(), work_area::kLineBuffer, out.data(), out.length());
  return {out.length(), out.overflow()};
}

LineRange ParseRange(Interpreter& interpreter, ListingMode mode) {
  ProgramStore& program = interpreter.program();
  TextScanner& text = interpreter.text();
  // Done before any check, so references stay unresolved even when the range is then refused.
  program.UnresolveAll();
  uint16_t first_number = 0;
  uint16_t last_number = 0;
  const bool has_first = TakeLineArgument(interpreter, &first_number);
  const bool has_dash = text.Accept('-');
  const bool has_last = has_dash && TakeLineArgument(interpreter, &last_number);
  // In printer mode a page length may follow, so LlistStatement parses that and checks the end of
  // the statement itself.
  if (mode != ListingMode::kPrinter) text.RequireEndOfStatement();
  if (!has_first && !has_dash && mode == ListingMode::kDelete) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }

  LineRange range{program.TextStart(), program.TextEnd()};
  if (has_first) {
    const LineSearch first = program.FindLine(first_number);
    range.first = first.address;
    if (!has_dash) {
      range.end = first.found ? program.LineAt(first.address).Next() : first.address;
      return range;
    }
  }
  if (has_last) {
    // Through line m, or through the last line below m when m does not exist.
    const LineSearch last = program.FindLine(last_number);
    range.end = last.found ? program.LineAt(last.address).Next() : last.address;
  }
  if (range.end < range.first) range.end = range.first;
  return range;
}

}  // namespace basic
