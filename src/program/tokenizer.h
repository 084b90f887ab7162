// Tokenizer: turns the text line in the WorkArea's line buffer into one ProgramLine in the
// tokenized line buffer; a numbered line is then stored in the program.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace basic {

class Interpreter;

// Where the line came from: typed at the prompt or for AUTO, collected by the screen editor,
// or read from an ASCII program file (LOAD, MERGE, CHAIN).
enum class TokenizeMode { kTyped, kScreen, kFile };

// The WorkArea's tokenizer-state byte after a tokenization.
namespace tokenizer_state {
constexpr uint8_t kFile = 0;
constexpr uint8_t kTypedNumbered = 1;  // resolved references of the program are numbers again
constexpr uint8_t kScreen = 2;
constexpr uint8_t kTypedDirect = 3;
}  // namespace tokenizer_state

enum class TokenizeResult {
  kDirect,  // line number 0: the direct line waits in the tokenized line buffer
  kStored,  // a numbered line was stored, replaced or deleted in the program
};

// The tokenized statements of one line (the text after its line number), carriage return
// included: at most 508 bytes; the spare room holds the last item of a line that is too long.
struct TokenizedText {
  static constexpr uint16_t kMaxLength = 508;
  std::array<uint8_t, kMaxLength + 16> bytes{};
  uint16_t length = 0;

  std::span<const uint8_t> Bytes() const { return {bytes.data(), length}; }
};

// Tokenizes `text` (ended by a carriage return or by the end of the span). Raises Syntax error
// (file mode: Bad file data) for a bad character, Overflow, Line buffer overflow, and the
// number reader's errors.
TokenizedText TokenizeText(std::span<const uint8_t> text, TokenizeMode mode, bool double_byte_mode);

// Tokenize: the line buffer into the tokenized line buffer, then Store line for a numbered
// line. Raises Syntax error, Overflow, Line buffer overflow or (file mode) Bad file data, and the
// errors of storing the line (Illegal function call, Out of memory); nothing is stored then.
TokenizeResult Tokenize(Interpreter& interpreter, TokenizeMode mode);

}  // namespace basic
