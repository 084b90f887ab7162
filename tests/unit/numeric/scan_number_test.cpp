// ScanNumber and ScanLineNumber: automatic typing by the digits, requested types, the 32768
// cases, exponents and suffixes, &H / &O constants, and where the scan stops.
#include "numeric/scan_number.h"

#include <gtest/gtest.h>

#include <cstring>

#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::ErrorOf;
using testing_support::Text;

// Checks number scanning through tables of source text paired with the expected value and the
// count of characters consumed, which includes leading blanks and signs. Each row is scanned on
// its own, so no state passes between rows or tests. Expected floating-point values are given as
// raw bits, so a last-bit rounding change fails a row. Rejected text is checked through ErrorOf,
// which turns the raised error into a comparable code.
struct ScanCase {
  const char* text;
  Number expected;
  size_t length;
};

// In these patterns the top byte is the exponent, and the sign bit takes the place of the
// always-set leading mantissa bit. For example, 32768 is 0.5 * 2^16, hence exponent 0x90 and an
// empty mantissa.
Number SingleBits(uint32_t bits) { return Number::Of(Single{bits}); }
Number DoubleBits(uint64_t bits) { return Number::Of(Double{bits}); }
Number Int(int16_t value) { return Number::Of(value); }

TEST(ScanNumberTest, TypesANumberByItsDigits) {
  // Up to seven significant digits give a single and eight a double; leading zeros do not count.
  // An exponent letter with nothing usable after it is left unread, so 1.5E has length 3, but in
  // 2E+ the letter and sign are consumed. Two minus signs cancel, which makes 32768 too large for
  // an integer and leaves a single. Length 0 is how a caller learns that no number was there.
  const ScanCase cases[] = {
      {"32767", Int(32767), 5},
      {"32768", SingleBits(0x90000000), 5},
      {"32768.5", SingleBits(0x90000080), 7},
      {"32769", SingleBits(0x90000100), 5},
      {"327681", SingleBits(0x93200020), 6},
      {"-32768", Int(-32768), 6},
      {"- -32768", SingleBits(0x90000000), 8},
      {"00012", Int(12), 5},
      {"1234567", SingleBits(0x9516B438), 7},
      {"12345678", DoubleBits(0x983C614E00000000), 8},
      {"123.45678", DoubleBits(0x8776E9DF1172EF0A), 9},
      {"0.0000001", SingleBits(0x6956BF93), 9},
      {".5", SingleBits(0x80000000), 2},
      {"1.5E", SingleBits(0x81400000), 3},
      {"1.5Dx", SingleBits(0x81400000), 3},
      {"2E+", SingleBits(0x82000000), 3},
      {"1 2", Int(1), 1},
      {"  -+- 7", Int(7), 7},
      {"-0.5", SingleBits(0x80800000), 4},
      {"", Int(0), 0},
      {"x", Int(0), 0},
  };
  // EXPECT checks carry on after a failure, so the text is streamed to name the row.
  for (const ScanCase& c : cases) {
    const ScannedNumber scanned = ScanNumber(Text(c.text));
    EXPECT_EQ(scanned.value, c.expected) << c.text;
    EXPECT_EQ(scanned.length, c.length) << c.text;
    EXPECT_EQ(scanned.form, NumberForm::kDecimal) << c.text;
  }
}

TEST(ScanNumberTest, AppliesExponentsAndSuffixesBeforeTheSign) {
  // Values too small to hold become zero without an error, and a zero stays zero under any
  // exponent. The integer suffix rounds halves away from zero, so -12.5 gives -13. In the last row
  // 150 is 0x96 and its top bit position holds the sign, which gives 0x960000 below exponent 0x88.
  const ScanCase cases[] = {
      {"1E-39", SingleBits(0), 5},
      {"1E-300", SingleBits(0), 6},
      {"0E300", SingleBits(0), 5},
      {"1D-300", DoubleBits(0), 6},
      {"1.5E3", SingleBits(0x8B3B8000), 5},
      {"25D-1", DoubleBits(0x8220000000000000), 5},
      {"1E038", SingleBits(0xFF16769C), 5},
      {"12.7%", Int(13), 5},
      {"-12.5%", Int(-13), 6},
      {"-32768%", Int(-32768), 7},
      {"100!", SingleBits(0x87480000), 4},
      {"1.1#", DoubleBits(0x810CCCCCCCCCCCCD), 4},
      {"32768#", DoubleBits(0x9000000000000000), 6},
      {"-1.5E2", SingleBits(0x88960000), 6},
  };
  for (const ScanCase& c : cases) {
    const ScannedNumber scanned = ScanNumber(Text(c.text));
    EXPECT_EQ(scanned.value, c.expected) << c.text;
    EXPECT_EQ(scanned.length, c.length) << c.text;
  }
  // The double suffix scales the digits in double precision: 1.1# is not the single 1.1.
  EXPECT_NE(ScanNumber(Text("1.1#")).value,
            ConvertNumber(ScanNumber(Text("1.1")).value, TypeCode::kDouble));
}

// Surplus digits lose their influence on the value but are still consumed, so the length must
// cover the whole text. The shift by 8 ignores the lowest mantissa byte, where the extra scaling
// steps may differ.
TEST(ScanNumberTest, DropsDigitsThatTenTimesTheValueCouldNotHold) {
  const char* pi = "3.14159265358979323846264338327950288419716939937510582097494459";
  const char* pi_to_sixteen_places = "3.1415926535897932";
  EXPECT_EQ(ScanNumber(Text(pi)).value.type, TypeCode::kDouble);
  EXPECT_EQ(ScanNumber(Text(pi)).length, std::strlen(pi));
  // The digits past the 39th are dropped; the rest scale down by the same steps of ten as
  // before, so the value differs from the short form only by that rounding.
  EXPECT_EQ(ScanNumber(Text(pi)).value.AsDouble().bits >> 8,
            ScanNumber(Text(pi_to_sixteen_places)).value.AsDouble().bits >> 8);
  // A dropped digit before the point still counts as a power of ten.
  EXPECT_EQ(ScanNumber(Text("1000000000000000000000000000000000000000D-5")).value,
            ScanNumber(Text("100000000000000000000000000000000000000D-4")).value);
  // Digit strings up to the largest double are accumulated as before.
  EXPECT_EQ(FormatNumber(ScanNumber(Text("170000000000000000000000000000000000000")).value,
                         SignBlank::kOff)
                .length,
            7);
  // This value is past the largest one, about 1.7E38, so dropping digits must not hide the
  // overflow.
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("1000000000000000000000000000000000000000")); }),
            ErrorCode::kOverflow);
}

TEST(ScanNumberTest, OverflowsWhereTheValueCannotBeHeld) {
  // The integer suffix makes 32768 overflow because no minus sign precedes it. In 1E38000 the
  // exponent itself exceeds 16 signed bits; wrapped to -27536 it would give zero instead of an
  // error.
  for (const char* text : {"1E39", "1D300", "1E100", "40000%", "32768%", "1E38000"}) {
    EXPECT_EQ(ErrorOf([&] { ScanNumber(Text(text)); }), ErrorCode::kOverflow) << text;
  }
}

TEST(ScanNumberTest, ReadsHexadecimalAndOctalPatterns) {
  struct RadixCase {
    const char* text;
    int16_t value;
    size_t length;
    NumberForm form;
  };
  // The digits form a 16-bit pattern read as signed, so FFFF is -1. Without a radix letter the
  // digits are octal: 777 is 448 + 56 + 7 = 511. A bare &H is a zero of length 2, while &X
  // consumes only the ampersand.
  const RadixCase cases[] = {
      {"&HFFFF", -1, 6, NumberForm::kHexadecimal},
      {"&h7fG", 127, 4, NumberForm::kHexadecimal},
      {"&H", 0, 2, NumberForm::kHexadecimal},
      {"&O177777", -1, 8, NumberForm::kOctal},
      {"&o17", 15, 4, NumberForm::kOctal},
      {"&777", 511, 4, NumberForm::kOctal},
      {"&X", 0, 1, NumberForm::kOctal},
      {"  &10", 8, 5, NumberForm::kOctal},
  };
  for (const RadixCase& c : cases) {
    const ScannedNumber scanned = ScanNumber(Text(c.text));
    EXPECT_EQ(scanned.value, Int(c.value)) << c.text;
    EXPECT_EQ(scanned.length, c.length) << c.text;
    EXPECT_EQ(scanned.form, c.form) << c.text;
  }
  // These patterns need more than 16 bits: &H10000 and &O200000 are both 65536.
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&H10000")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O277777")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O200000")); }), ErrorCode::kOverflow);
  // The digit 8 in an octal constant is an error, whereas the G after &h7f merely ends the scan.
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O18")); }), ErrorCode::kSyntaxError);
  // A requested type applies to radix constants too: 16 is 0.5 * 2^5, hence exponent 0x85.
  EXPECT_EQ(ScanNumber(Text("&H10"), TypeCode::kSingle).value, SingleBits(0x85000000));
}

// A requested type overrides the typing by digits: 7 would otherwise be an integer, and 2.5 is
// rounded to 3.
TEST(ScanNumberTest, RequestedTypesStartTheAccumulationAndConvertTheResult) {
  EXPECT_EQ(ScanNumber(Text("7"), TypeCode::kSingle).value, SingleBits(0x83600000));
  EXPECT_EQ(ScanNumber(Text("7"), TypeCode::kDouble).value, DoubleBits(0x8360000000000000));
  EXPECT_EQ(ScanNumber(Text("2.5"), TypeCode::kInteger).value, Int(3));
  EXPECT_EQ(ScanNumber(Text("-32768"), TypeCode::kSingle).value, SingleBits(0x90800000));
  // With a requested double the digits are scaled in double precision.
  EXPECT_EQ(ScanNumber(Text("0.1"), TypeCode::kDouble).value, DoubleBits(0x7D4CCCCCCCCCCCCD));
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("40000"), TypeCode::kInteger); }), ErrorCode::kOverflow);
}

// Unlike ScanNumber, a leading blank is not skipped, so " 10" has length 0. The range check has to
// catch more than the first value past the limit: 1000000 cut to 16 bits would pass as 16960.
TEST(ScanLineNumberTest, ReadsUnsignedDigitsUpTo65535) {
  EXPECT_EQ(ScanLineNumber(Text("65535 ")).value, 65535);
  EXPECT_EQ(ScanLineNumber(Text("65535 ")).length, 5u);
  EXPECT_EQ(ScanLineNumber(Text("010,20")).value, 10);
  EXPECT_EQ(ScanLineNumber(Text(" 10")).length, 0u);
  EXPECT_EQ(ScanLineNumber(Text("")).value, 0);
  EXPECT_EQ(ErrorOf([] { ScanLineNumber(Text("65536")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ScanLineNumber(Text("1000000")); }), ErrorCode::kOverflow);
}

}  // namespace
}  // namespace basic
