// The KeywordTable: every keyword's spelling with its token and flag, grouped by first letter;
// the tokenizer looks names up by letter group, the listing looks them up by token.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace basic {

// Flag byte of a one-byte keyword.
enum class KeywordFlag : uint8_t {
  kPlain = 0,
  kLineNumbers = 1,  // line numbers after it become 0x1E references
  kDisabled = 3,     // keeps its token but typing the word gives an identifier
};

// One entry: a one-byte token with its flag, or a function token after the prefix 0xFF (or
// 0xFE for the double-byte functions, tokenized only in double-byte mode).
struct KeywordEntry {
  std::string_view name;  // capital letters, perhaps with "$"
  uint8_t code;           // token 0x80..0xE9, or token::kFunctionPrefix / kDoubleBytePrefix
  uint8_t value;          // KeywordFlag for a one-byte token, the function token after a prefix

  constexpr bool IsFunction() const { return code >= 0xFE; }
  constexpr KeywordFlag flag() const { return static_cast<KeywordFlag>(value); }
};

class KeywordTable {
 public:
  // The entries whose names begin with `letter` (A..Z, upper case), in matching order; empty
  // for J, Q, Y, Z and anything that is not a capital letter.
  static std::span<const KeywordEntry> Group(uint8_t letter);
  // Name of a one-byte token 0x80..0xE9; empty for any other byte.
  static std::string_view TokenName(uint8_t token);
  // Name of a function token (the byte after 0xFF); empty when there is no such function.
  static std::string_view FunctionName(uint8_t function_token);
};

}  // namespace basic
