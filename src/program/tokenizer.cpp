// Tokenizer: keywords to tokens, numbers to constant bytes, line numbers after line-number
// keywords to 0x1E references; strings, comments and DATA copied as typed.
#include "program/tokenizer.h"

#include <algorithm>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "core/work_area.h"
#include "errors/basic_error.h"
#include "numeric/scan_number.h"
#include "program/keyword_table.h"
#include "program/program_store.h"

namespace basic {
namespace {

constexpr uint16_t kMaxTextBytes = 507;  // before the carriage return

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetterOrDigit(uint8_t c) { return IsLetter(c) || IsDigit(c); }
uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }

class LineTokenizer {
 public:
  LineTokenizer(std::span<const uint8_t> text, TokenizeMode mode, bool double_byte_mode)
      : text_(text),
        double_byte_(double_byte_mode),
        bad_character_(mode == TokenizeMode::kFile ? ErrorCode::kBadFileData
                                                   : ErrorCode::kSyntaxError) {}

  TokenizedText Run() {
    for (;;) {
      CheckRoom();
      uint8_t c = Peek();
      if (c == token::kEndOfLine) break;
      if (c == '\n' || c == '\t') {
        ++position_;
      } else if (c < 0x20 || c > 0x7E) {
        Raise(bad_character_);
      } else if (c == '"') {
        CopyString();
      } else if (c == '&') {
        Constant();
      } else if (c == '\'') {
        Emit(c);
        ++position_;
        CopyToEndOfLine();
      } else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
        Constant();
      } else if (c == '?') {
        ++position_;
        Emit(token::kPrint);
        if (Peek() != ' ') Emit(' ');
      } else if (IsLetter(c)) {
        KeywordOrIdentifier();
      } else {
        Emit(c);
        ++position_;
      }
    }
    Emit(token::kEndOfLine);
    return out_;
  }

 private:
  // The end of the span reads as a carriage return, so a line without one still ends.
  uint8_t Peek(size_t ahead = 0) const {
    size_t at = position_ + ahead;
    return at < text_.size() ? text_[at] : token::kEndOfLine;
  }
  std::span<const uint8_t> Rest() const {
    return position_ < text_.size() ? text_.subspan(position_) : std::span<const uint8_t>();
  }
  // The buffer's spare room only ever fills once the text is past 507 bytes, so raising here
  // is the same Line buffer overflow that the check at the next item would give.
  void Emit(uint8_t byte) {
    if (out_.length >= out_.bytes.size()) Raise(ErrorCode::kLineBufferOverflow);
    out_.bytes[out_.length++] = byte;
  }
  void EmitWord(uint16_t value) {
    Emit(static_cast<uint8_t>(value));
    Emit(static_cast<uint8_t>(value >> 8));
  }
  void CheckRoom() const {
    if (out_.length > kMaxTextBytes) Raise(ErrorCode::kLineBufferOverflow);
  }
  void CopyByte() {
    Emit(Peek());
    ++position_;
  }
  // A double-byte character travels as its prefix and two bytes, whatever those are.
  bool CopyDoubleByteChar() {
    if (!double_byte_ || Peek() != token::kDoubleByteChar) return false;
    for (int i = 0; i < 3; ++i) CopyByte();
    return true;
  }

  // From the opening quote through the closing one; the end of the line ends it too.
  void CopyString() {
    CopyByte();
    for (;;) {
      uint8_t c = Peek();
      if (c == token::kEndOfLine) return;
      if (CopyDoubleByteChar()) continue;
      CopyByte();
      if (c == '"') return;
    }
  }
  void CopyToEndOfLine() {
    while (Peek() != token::kEndOfLine) {
      if (!CopyDoubleByteChar()) CopyByte();
    }
  }
  // DATA: the rest of the statement as typed, strings whole so that a quoted ":" stays.
  void CopyDataItems() {
    for (;;) {
      uint8_t c = Peek();
      if (c == token::kEndOfLine || c == ':') return;
      if (c == '"') {
        CopyString();
      } else if (!CopyDoubleByteChar()) {
        CopyByte();
      }
    }
  }

  // A numeric constant at a digit, "." or "&", in the form the number reader recognised.
  void Constant() {
    ScannedNumber scanned = ScanNumber(Rest());
    position_ += std::max<size_t>(scanned.length, 1);
    const Number& value = scanned.value;
    if (scanned.form != NumberForm::kDecimal) {
      Emit(scanned.form == NumberForm::kHexadecimal ? token::kHexConstant : token::kOctalConstant);
      EmitWord(static_cast<uint16_t>(value.bits));
      return;
    }
    uint8_t bytes[8];
    switch (value.type) {
      case TypeCode::kInteger:
        Emit(token::kIntegerConstant);
        EmitWord(static_cast<uint16_t>(value.bits));
        break;
      case TypeCode::kSingle:
        Emit(token::kSingleConstant);
        value.AsSingle().ToBytes(bytes);
        for (int i = 0; i < 4; ++i) Emit(bytes[i]);
        break;
      default:
        Emit(token::kDoubleConstant);
        value.AsDouble().ToBytes(bytes);
        for (int i = 0; i < 8; ++i) Emit(bytes[i]);
        break;
    }
  }

  // An unsigned decimal line number at a digit, written as a 0x1E reference.
  void LineNumberReference() {
    ScannedLineNumber number = ScanLineNumber(Rest());
    position_ += number.length;
    Emit(token::kLineNumber);
    EmitWord(number.value);
  }
  // After a line-number keyword: blanks, commas, "-" and "." are copied and every number
  // becomes a reference, until any other character.
  void LineNumberList() {
    for (;;) {
      uint8_t c = Peek();
      if (c == ' ' || c == ',' || c == '-' || c == '.') {
        CopyByte();
      } else if (IsDigit(c)) {
        LineNumberReference();
        CheckRoom();
      } else {
        return;
      }
    }
  }
  void CopyBlanks() {
    while (Peek() == ' ') CopyByte();
  }
  // ERL = n keeps n as a reference, so that renumbering follows it.
  void AfterErl() {
    CopyBlanks();
    if (Peek() != '=') return;
    CopyByte();
    CopyBlanks();
    if (IsDigit(Peek())) LineNumberReference();
  }
  // GO TO and GO SUB become GOTO and GOSUB; GO before anything else stays GO.
  void AfterGo() {
    size_t ahead = 0;
    while (Peek(ahead) == ' ') ++ahead;
    uint8_t replacement = 0;
    size_t letters = 0;
    if (Upper(Peek(ahead)) == 'T' && Upper(Peek(ahead + 1)) == 'O') {
      replacement = token::kGoto;
      letters = 2;
    } else if (Upper(Peek(ahead)) == 'S' && Upper(Peek(ahead + 1)) == 'U' &&
               Upper(Peek(ahead + 2)) == 'B') {
      replacement = token::kGosub;
      letters = 3;
    }
    if (replacement == 0 || IsLetterOrDigit(Peek(ahead + letters))) return;
    out_.bytes[out_.length - 1] = replacement;
    position_ += ahead + letters;
    LineNumberList();
  }

  bool Matches(const KeywordEntry& entry) const {
    for (size_t i = 0; i < entry.name.size(); ++i) {
      if (Upper(Peek(i)) != static_cast<uint8_t>(entry.name[i])) return false;
    }
    if (entry.IsFunction() && (entry.value == token::fn::kFn || entry.value == token::fn::kUsr)) {
      return true;
    }
    return !IsLetterOrDigit(Peek(entry.name.size()));
  }
  const KeywordEntry* FindKeyword() const {
    for (const KeywordEntry& entry : KeywordTable::Group(Upper(Peek()))) {
      if (!entry.IsFunction() && entry.flag() == KeywordFlag::kDisabled) continue;
      if (entry.code == token::kDoubleBytePrefix && !double_byte_) continue;
      if (Matches(entry)) return &entry;
    }
    return nullptr;
  }

  void KeywordOrIdentifier() {
    const KeywordEntry* entry = FindKeyword();
    if (entry == nullptr) {
      // A keyword inside a longer name is never found: PRINTA and TOTAL are identifiers.
      while (IsLetterOrDigit(Peek()) || Peek() == '.') {
        Emit(Upper(Peek()));
        ++position_;
      }
      return;
    }
    position_ += entry->name.size();
    if (entry->IsFunction()) {
      Emit(token::kFunctionPrefix);
      Emit(entry->value);
      if (entry->value == token::fn::kErl) AfterErl();
      return;
    }
    Emit(entry->code);
    if (entry->flag() == KeywordFlag::kLineNumbers) {
      LineNumberList();
    } else if (entry->code == token::kData) {
      CopyDataItems();
    } else if (entry->code == token::kRem) {
      CopyToEndOfLine();
    } else if (entry->code == token::kGo) {
      AfterGo();
    }
  }

  std::span<const uint8_t> text_;
  size_t position_ = 0;
  TokenizedText out_;
  bool double_byte_;
  ErrorCode bad_character_;
};

}  // namespace

TokenizedText TokenizeText(std::span<const uint8_t> text, TokenizeMode mode,
                           bool double_byte_mode) {
  return LineTokenizer(text, mode, double_byte_mode).Run();
}

TokenizeResult Tokenize(Interpreter& interpreter, TokenizeMode mode) {
  WorkArea& work_area = interpreter.work_area();
  std::array<uint8_t, work_area::kLineBufferEnd - work_area::kLineBuffer> line;
  work_area.memory().CopyOut(work_area.segment(), work_area::kLineBuffer, line.data(), line.size());
  std::span<const uint8_t> rest(line);
  while (!rest.empty() && rest.front() == ' ') rest = rest.subspan(1);
  const bool numbered = !rest.empty() && IsDigit(rest.front());

  ErrorCode bad_line = ErrorCode::kSyntaxError;
  switch (mode) {
    case TokenizeMode::kTyped:
      if (!numbered) {
        work_area.SetByte(work_area::kTokenizerState, tokenizer_state::kTypedDirect);
      } else if (work_area.Byte(work_area::kTokenizerState) != tokenizer_state::kTypedNumbered) {
        // Lines are about to move: no resolved reference may point into the old text.
        interpreter.program().UnresolveAll();
        work_area.SetByte(work_area::kTokenizerState, tokenizer_state::kTypedNumbered);
      }
      break;
    case TokenizeMode::kScreen:
      work_area.SetByte(work_area::kTokenizerState, tokenizer_state::kScreen);
      break;
    case TokenizeMode::kFile:
      work_area.SetByte(work_area::kTokenizerState, tokenizer_state::kFile);
      bad_line = ErrorCode::kBadFileData;
      break;
  }

  uint16_t line_number = 0;
  if (mode != TokenizeMode::kTyped || numbered) {
    ScannedLineNumber number = ScanLineNumber(rest);
    if (number.length == 0 || number.value == 0) Raise(bad_line);
    line_number = number.value;
    rest = rest.subspan(number.length);
    if (!rest.empty() && rest.front() == ' ') rest = rest.subspan(1);
  }

  TokenizedText text = TokenizeText(rest, mode, work_area.Byte(work_area::kDoubleByteMode) == 0);
  ProgramLine buffer(work_area, work_area::kTokenizedLine);
  buffer.SetNumber(line_number);
  buffer.SetLength(text.length);
  work_area.memory().CopyIn(work_area.segment(), buffer.Text(), text.bytes.data(), text.length);
  if (line_number == 0) return TokenizeResult::kDirect;
  interpreter.program().StoreLine();
  return TokenizeResult::kStored;
}

}  // namespace basic
