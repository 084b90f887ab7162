// Tokenizer: typed text to the exact bytes of the tokenized line, and the errors of bad lines.
#include "program/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "errors/basic_error.h"
#include "program_fixture.h"

namespace basic {
namespace {

using Bytes = std::vector<uint8_t>;

// Returns its own copy of the tokenized bytes, final carriage return included, so the result
// outlives the local TokenizedText. An error leaves as an exception.
Bytes Tokens(const std::string& text, TokenizeMode mode = TokenizeMode::kTyped,
             bool double_byte = false) {
  const TokenizedText out =
      TokenizeText({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, mode, double_byte);
  return Bytes(out.Bytes().begin(), out.Bytes().end());
}

// Gives the code of the BasicError raised, or -1 when the text is accepted; the bytes themselves
// are dropped. Any other exception type passes through and fails the test.
int TokensError(const std::string& text, TokenizeMode mode = TokenizeMode::kTyped) {
  try {
    Tokens(text, mode);
  } catch (const BasicError& error) {
    return static_cast<int>(error.code);
  }
  return -1;
}

struct TokenCase {
  const char* text;
  Bytes bytes;  // without the final carriage return
};

// Compares whole byte sequences, so a stray or missing blank fails as surely as a wrong token. The
// same digits can give different bytes depending on what precedes them: 100 is a reference after
// GOTO or ERL =, but an ordinary constant after GO or ERL+. Two-byte values are stored low byte
// first: 32767 is 7FFFh and appears as FFh, 7Fh.
TEST(TokenizeTextTest, TypedTextGivesTheseBytes) {
  const TokenCase cases[] = {
      // Keywords in either case, blanks kept as typed; ? is PRINT with a blank.
      {"print a", {0xBC, ' ', 'A'}},
      {"?A", {0xBC, ' ', 'A'}},
      {"? A", {0xBC, ' ', 'A'}},
      {"A=1:B=2", {'A', '=', 0x12, 1, 0, ':', 'B', '=', 0x12, 2, 0}},
      {"-1", {'-', 0x12, 1, 0}},
      {"A\tB\n", {'A', 'B'}},
      // A keyword inside a longer name is not found; FN and USR need no separator.
      {"PRINTA", {'P', 'R', 'I', 'N', 'T', 'A'}},
      {"total", {'T', 'O', 'T', 'A', 'L'}},
      {"a.b1", {'A', '.', 'B', '1'}},
      {"HCOPY", {'H', 'C', 'O', 'P', 'Y'}},
      {"KLEN", {'K', 'L', 'E', 'N'}},
      {"FNA(X)", {0xFF, 0xA3, 'A', '(', 'X', ')'}},
      {"USR0(1)", {0xFF, 0xA4, 0x12, 0, 0, '(', 0x12, 1, 0, ')'}},
      {"INPUT$(1)", {0xFF, 0xC5, '(', 0x12, 1, 0, ')'}},
      {"INPUT A$", {0xA4, ' ', 'A', '$'}},
      {"DEFINT A", {0x8E, ' ', 'A'}},
      {"DEF FNA", {0x92, ' ', 0xFF, 0xA3, 'A'}},
      {"PRINT.5", {0xBC, 0x14, 0, 0, 0, 0x80}},
      {"A.", {'A', '.'}},
      {"1.", {0x14, 0, 0, 0, 0x81}},
      // Numeric constants in their smallest form.
      {"32767", {0x12, 0xFF, 0x7F}},
      {"32768", {0x14, 0, 0, 0, 0x90}},
      {"1.5", {0x14, 0, 0, 0x40, 0x81}},
      {"100!", {0x14, 0, 0, 0x48, 0x87}},
      {"1#", {0x18, 0, 0, 0, 0, 0, 0, 0, 0x81}},
      {"12345678", {0x18, 0, 0, 0, 0, 0x4E, 0x61, 0x3C, 0x98}},
      {"1 2", {0x12, 1, 0, ' ', 0x12, 2, 0}},
      {"&HFFFF", {0x11, 0xFF, 0xFF}},
      {"&h1f", {0x11, 0x1F, 0}},
      {"&O177777", {0x13, 0xFF, 0xFF}},
      {"&17", {0x13, 0x0F, 0}},
      {"&H", {0x11, 0, 0}},
      // Line numbers after line-number keywords become references.
      {"GOTO 100", {0x9F, ' ', 0x1E, 100, 0}},
      {"GO TO 100", {0x9F, ' ', 0x1E, 100, 0}},
      {"go  sub 100", {0xA0, ' ', 0x1E, 100, 0}},
      {"GO 100", {0x9E, ' ', 0x12, 100, 0}},
      {"GO TOX", {0x9E, ' ', 'T', 'O', 'X'}},
      {"GOTO100", {'G', 'O', 'T', 'O', '1', '0', '0'}},
      {"LIST 10-20", {0xAA, ' ', 0x1E, 10, 0, '-', 0x1E, 20, 0}},
      {"LIST .", {0xAA, ' ', '.'}},
      {"RENUM 100,,5", {0xC1, ' ', 0x1E, 100, 0, ',', ',', 0x1E, 5, 0}},
      {"ON X GOTO 10,20", {0xB6, ' ', 'X', ' ', 0x9F, ' ', 0x1E, 10, 0, ',', 0x1E, 20, 0}},
      {"IF A THEN 100 ELSE 200",
       {0xA1, ' ', 'A', ' ', 0xD1, ' ', 0x1E, 100, 0, ' ', 0x95, ' ', 0x1E, 200, 0}},
      {"IF A THEN PRINT", {0xA1, ' ', 'A', ' ', 0xD1, ' ', 0xBC}},
      {"RUN 65535", {0xC7, ' ', 0x1E, 0xFF, 0xFF}},
      {"IF ERL = 100", {0xA1, ' ', 0xFF, 0x8D, ' ', '=', ' ', 0x1E, 100, 0}},
      {"X=ERL+100", {'X', '=', 0xFF, 0x8D, '+', 0x12, 100, 0}},
      // Strings, comments and DATA are kept as typed.
      {"PRINT \"a:b?\"x", {0xBC, ' ', '"', 'a', ':', 'b', '?', '"', 'X'}},
      {"\"open", {'"', 'o', 'p', 'e', 'n'}},
      {"REM go to 10:?", {0xC0, ' ', 'g', 'o', ' ', 't', 'o', ' ', '1', '0', ':', '?'}},
      {"'x=1", {'\'', 'x', '=', '1'}},
      {"DATA 1,2,THEN:?", {0x8D, ' ', '1', ',', '2', ',', 'T', 'H', 'E', 'N', ':', 0xBC, ' '}},
      {"DATA \"a:b\",c:d", {0x8D, ' ', '"', 'a', ':', 'b', '"', ',', 'c', ':', 'D'}},
  };
  for (const TokenCase& c : cases) {
    // The cases are const and leave out the terminator, so a copy gets the carriage return that
    // Tokens includes.
    Bytes expected = c.bytes;
    expected.push_back('\r');
    EXPECT_EQ(Tokens(c.text), expected) << "text: " << c.text;
  }
}

// The mode is part of each case because it can change the code: the same 01h character is a syntax
// error when typed but bad file data when read from a file.
TEST(TokenizeTextTest, BadTextGivesItsError) {
  struct ErrorCase {
    std::string text;
    ErrorCode code;
    TokenizeMode mode;
  };
  // The integer overflows sit one past the 16-bit range: octal 200000, hex 10000 and decimal 65536
  // are all the same value. &O18 fails differently, since 8 is not an octal digit.
  const ErrorCase cases[] = {
      {"A\x01", ErrorCode::kSyntaxError, TokenizeMode::kTyped},
      {"A\x80", ErrorCode::kSyntaxError, TokenizeMode::kScreen},
      {"A\x01", ErrorCode::kBadFileData, TokenizeMode::kFile},
      {"&O18", ErrorCode::kSyntaxError, TokenizeMode::kTyped},
      {"&O200000", ErrorCode::kOverflow, TokenizeMode::kTyped},
      {"&H10000", ErrorCode::kOverflow, TokenizeMode::kTyped},
      {"GOTO 65536", ErrorCode::kOverflow, TokenizeMode::kTyped},
      {"1E39", ErrorCode::kOverflow, TokenizeMode::kTyped},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(TokensError(c.text, c.mode), static_cast<int>(c.code)) << "text: " << c.text;
  }
}

TEST(TokenizeTextTest, DoubleByteCharactersTravelWhole) {
  // In double-byte mode a quote inside a double-byte character does not end the string.
  const std::string text = "PRINT \"\x06\"A\"";
  // The prefix 06h takes the next two bytes, a quote and an A, with it. The string therefore ends
  // at the last quote; if the first one ended it, the A would be outside.
  EXPECT_EQ(Tokens(text, TokenizeMode::kTyped, true),
            (Bytes{0xBC, ' ', '"', 0x06, '"', 'A', '"', '\r'}));
  // The flag also affects keywords: here KLEN becomes a two-byte token, while the table above,
  // with the flag off, keeps its four letters.
  EXPECT_EQ(Tokens("KLEN(A$)", TokenizeMode::kTyped, true),
            (Bytes{0xFF, 0xAA, '(', 'A', '$', ')', '\r'}));
  // Outside strings the prefix is a bad character.
  EXPECT_THROW(Tokens("\x06xy", TokenizeMode::kTyped, true), BasicError);
}

TEST(TokenizeTextTest, TextIsLimitedTo507Bytes) {
  // Each A stays one byte, so 507 of them fit and the carriage return makes 508. The limit does
  // not count that terminator; one more letter is refused.
  EXPECT_EQ(Tokens(std::string(507, 'A')).size(), 508u);
  EXPECT_EQ(TokensError(std::string(508, 'A')), static_cast<int>(ErrorCode::kLineBufferOverflow));
  // 128 one-digit numbers and 127 commas: 255 typed characters, 511 tokenized bytes.
  std::string numbers = "1";
  // Starts at 1 because the first number is already in the string: 127 more pairs give 1 + 254 =
  // 255 characters.
  for (int i = 1; i < 128; ++i) numbers += ",1";
  // Guards the premise of the case: the typed text is well under 507, so the error can only come
  // from the tokenized size, 128 * 3 + 127 = 511.
  ASSERT_EQ(numbers.size(), 255u);
  EXPECT_EQ(TokensError(numbers), static_cast<int>(ErrorCode::kLineBufferOverflow));
  // The limit comes before a later fault on the same line.
  EXPECT_EQ(TokensError(numbers + "&O9"), static_cast<int>(ErrorCode::kLineBufferOverflow));
}

using TokenizeLineTest = ProgramFixture;

// A line without a number is tokenized into the work area and never reaches the program. The
// blanks in front of the keyword are dropped, the one after it is kept.
TEST_F(TokenizeLineTest, DirectLineStaysInTheBuffer) {
  EXPECT_EQ(Type("   print 1"), TokenizeResult::kDirect);
  EXPECT_EQ(ProgramLine(work_area(), work_area::kTokenizedLine).Number(), 0);
  EXPECT_EQ(BufferText(), (Bytes{0xBC, ' ', 0x12, 1, 0, '\r'}));
  EXPECT_EQ(work_area().Byte(work_area::kTokenizerState), tokenizer_state::kTypedDirect);
  EXPECT_TRUE(program().Empty());
}

// The blank before the number is skipped, and of the two after it one is dropped and one stays as
// the first byte of the stored text.
TEST_F(TokenizeLineTest, NumberedLineIsStoredWithOneBlankDropped) {
  EXPECT_EQ(Type(" 10  A=1"), TokenizeResult::kStored);
  EXPECT_EQ(work_area().Byte(work_area::kTokenizerState), tokenizer_state::kTypedNumbered);
  ProgramLine line = program().LineAt(program().TextStart());
  EXPECT_EQ(line.Number(), 10);
  EXPECT_EQ(TextOf(line), (Bytes{' ', 'A', '=', 0x12, 1, 0, '\r'}));
  // The line after the only one must be the end of the text, which shows that the stored length
  // fits exactly.
  EXPECT_EQ(line.Next(), program().TextEnd());
}

TEST_F(TokenizeLineTest, BadLineNumbersAreRefused) {
  EXPECT_EQ(TypeError("0 PRINT"), static_cast<int>(ErrorCode::kSyntaxError));
  EXPECT_EQ(TypeError("65536 PRINT"), static_cast<int>(ErrorCode::kOverflow));
  // Screen and file input need a line number, whereas the same kind of text typed without one is a
  // direct line.
  EXPECT_EQ(TypeError("PRINT", TokenizeMode::kScreen), static_cast<int>(ErrorCode::kSyntaxError));
  EXPECT_EQ(TypeError("PRINT", TokenizeMode::kFile), static_cast<int>(ErrorCode::kBadFileData));
  EXPECT_EQ(TypeError("0 PRINT", TokenizeMode::kFile), static_cast<int>(ErrorCode::kBadFileData));
  // The number is good here but the text is not, so this line must fail before anything is stored.
  EXPECT_EQ(TypeError("10 A\x02", TokenizeMode::kFile), static_cast<int>(ErrorCode::kBadFileData));
  // Checked after all six refusals together: none of them may leave a line behind.
  EXPECT_TRUE(program().Empty());
  // 65535 is the highest line number, one below the value refused above.
  EXPECT_EQ(Type("65535 END", TokenizeMode::kFile), TokenizeResult::kStored);
  EXPECT_EQ(LineNumbers(), (std::vector<uint16_t>{65535}));
}

}  // namespace
}  // namespace basic
