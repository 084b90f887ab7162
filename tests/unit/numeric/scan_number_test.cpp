// ScanNumber and ScanLineNumber: automatic typing by the digits, requested types, the 32768
// cases, exponents and suffixes, &H / &O constants, and where the scan stops.
#include "numeric/scan_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::ErrorOf;
using testing_support::Text;

// Checks the scanner through tables of text with the expected value, the number of characters
// consumed and, where it matters, the notation recognised. Expected floating-point values are
// written as bit patterns, so a wrong last bit fails. Failing inputs go through ErrorOf, which
// turns a raised code into a comparable value and yields nothing when the scan completes.
struct ScanCase {
  const char* text;
  Number expected;
  // Counts from the start of the text, including skipped blanks and signs: "  -+- 7" consumes 7.
  size_t length;
};

Number SingleBits(uint32_t bits) { return Number::Of(Single{bits}); }
Number DoubleBits(uint64_t bits) { return Number::Of(Double{bits}); }
Number Int(int16_t value) { return Number::Of(value); }

// Seven digits still give a single and eight give a double, but leading zeros do not count:
// 0.0000001 stays single. -32768 fits an integer, while in "- -32768" the signs cancel and +32768
// needs a single. An E or D with nothing usable after it is left unread (length 3 for "1.5E"),
// whereas "2E+" is consumed whole.
TEST(ScanNumberTest, TypesANumberByItsDigits) {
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
  for (const ScanCase& c : cases) {
    const ScannedNumber scanned = ScanNumber(Text(c.text));
    EXPECT_EQ(scanned.value, c.expected) << c.text;
    EXPECT_EQ(scanned.length, c.length) << c.text;
    EXPECT_EQ(scanned.form, NumberForm::kDecimal) << c.text;
  }
}

// Results too small to hold become zero without an error, in the type the exponent letter selects.
// -12.5% gives -13 because the magnitude 12.5 is rounded before the sign is applied. -32768% is
// accepted although 32768% overflows.
TEST(ScanNumberTest, AppliesExponentsAndSuffixesBeforeTheSign) {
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

// Every digit, before the point or after it, goes through value x 10 + digit, so a digit
// string whose value passes the largest double overflows wherever the point stands and
// whatever exponent or suffix follows. The pairs: the last string that fits, the first that
// does not. Values below 1 fit every requested type, so those are scanned as each.
TEST(ScanNumberTest, DigitsPastTheLargestValueOverflow) {
  // ".1" with these zeros accumulates to 1E38, which fits a double; ".2" reaches 2E38, which does
  // not.
  const std::string zeros38(38, '0');
  // Extends the 17 leading digits to 39, placing the accumulated value at 1.7014118346046922E38 or
  // just above it.
  const std::string tail22(22, '0');
  struct EdgeCase {
    std::string text;
    bool overflows;
  };
  const EdgeCase fractions[] = {
      {".1" + zeros38, false},
      {".2" + zeros38, true},
      {".17014118346046922" + tail22, false},
      {".17014118346046923" + tail22, true},
      {"-.2" + zeros38, true},
      {".2" + zeros38 + "E-50", true},
      {".2" + zeros38 + "#", true},
  };
  // The D-5 cases show that the exponent comes too late to help: 1E38 is accumulated and then
  // scaled down, while 1E39 has already overflowed.
  const EdgeCase others[] = {
      {"17014118346046922" + tail22, false},
      {"17014118346046923" + tail22, true},
      {"1" + zeros38 + "D-5", false},
      {"10" + zeros38 + "D-5", true},
      {"3.1415926535897932384626433832795028841", false},  // 38 digits
      {"3.14159265358979323846264338327950288419", true},  // 39 digits
  };
  // An empty optional means the scan must complete, matching what ErrorOf returns then.
  const auto expected = [](bool overflows) {
    return overflows ? std::optional(ErrorCode::kOverflow) : std::nullopt;
  };
  for (const EdgeCase& c : fractions) {
    for (const TypeCode type : {TypeCode::kInteger, TypeCode::kSingle, TypeCode::kDouble}) {
      EXPECT_EQ(ErrorOf([&] { ScanNumber(Text(c.text.c_str()), type); }), expected(c.overflows))
          << c.text << " as type " << static_cast<int>(type);
    }
  }
  // No type is requested here, so the fractions are scanned once more with automatic typing. The
  // other table is scanned only this way: as an integer, a value near 1E38 would overflow in the
  // conversion whatever its digits did.
  for (const auto& table : {std::span<const EdgeCase>(fractions), std::span<const EdgeCase>(others)}) {
    for (const EdgeCase& c : table) {
      EXPECT_EQ(ErrorOf([&] { ScanNumber(Text(c.text.c_str())); }), expected(c.overflows))
          << c.text;
    }
  }
  // The temporary string lives until the end of this statement, long enough for the scan. Storing
  // the span in a variable first would leave it dangling.
  const Number largest = ScanNumber(Text((".17014118346046922" + tail22).c_str())).value;
  // 17 characters are the point and 16 digits; the trailing zeros are not printed.
  EXPECT_EQ(FormatNumber(largest, SignBlank::kOff).Text().size(), 17u);  // .1701411834604692
}

TEST(ScanNumberTest, OverflowsWhereTheValueCannotBeHeld) {
  // 38000 is itself beyond a 16-bit signed integer. Wrapped, it would read as -27536 and the
  // result would be zero instead of an overflow.
  for (const char* text : {"1E39", "1D300", "1E100", "40000%", "32768%", "1E38000"}) {
    EXPECT_EQ(ErrorOf([&] { ScanNumber(Text(text)); }), ErrorCode::kOverflow) << text;
  }
}

// The digits form a 16-bit pattern that is read as a signed integer, so &HFFFF and &O177777 are
// both -1. A bare & means octal, and "&X" consumes only the &. A letter ends the digits quietly,
// but an 8 among octal digits is a syntax error.
TEST(ScanNumberTest, ReadsHexadecimalAndOctalPatterns) {
  struct RadixCase {
    const char* text;
    int16_t value;
    size_t length;
    NumberForm form;
  };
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
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&H10000")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O277777")); }), ErrorCode::kOverflow);
  // Octal 200000 is 65536, the first value that needs a seventeenth bit.
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O200000")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("&O18")); }), ErrorCode::kSyntaxError);
  // A requested type applies to radix constants too: 16 is 0.5 x 2^5, hence exponent byte 0x85.
  EXPECT_EQ(ScanNumber(Text("&H10"), TypeCode::kSingle).value, SingleBits(0x85000000));
}

// A requested type overrides the choice by digits: "7" becomes a floating-point value, and -32768
// stays single instead of turning into an integer. Conversion to integer rounds 2.5 up to 3 and
// still checks the range.
TEST(ScanNumberTest, RequestedTypesStartTheAccumulationAndConvertTheResult) {
  EXPECT_EQ(ScanNumber(Text("7"), TypeCode::kSingle).value, SingleBits(0x83600000));
  EXPECT_EQ(ScanNumber(Text("7"), TypeCode::kDouble).value, DoubleBits(0x8360000000000000));
  EXPECT_EQ(ScanNumber(Text("2.5"), TypeCode::kInteger).value, Int(3));
  EXPECT_EQ(ScanNumber(Text("-32768"), TypeCode::kSingle).value, SingleBits(0x90800000));
  // With a requested double the digits are scaled in double precision.
  EXPECT_EQ(ScanNumber(Text("0.1"), TypeCode::kDouble).value, DoubleBits(0x7D4CCCCCCCCCCCCD));
  EXPECT_EQ(ErrorOf([] { ScanNumber(Text("40000"), TypeCode::kInteger); }), ErrorCode::kOverflow);
}

// Line numbers are unsigned, so 65535 fits where an integer constant stops at 32767. Leading
// blanks are not skipped, unlike in ScanNumber: " 10" consumes nothing.
TEST(ScanLineNumberTest, ReadsUnsignedDigitsUpTo65535) {
  EXPECT_EQ(ScanLineNumber(Text("65535 ")).value, 65535);
  EXPECT_EQ(ScanLineNumber(Text("65535 ")).length, 5u);
  EXPECT_EQ(ScanLineNumber(Text("010,20")).value, 10);
  EXPECT_EQ(ScanLineNumber(Text(" 10")).length, 0u);
  EXPECT_EQ(ScanLineNumber(Text("")).value, 0);
  EXPECT_EQ(ErrorOf([] { ScanLineNumber(Text("65536")); }), ErrorCode::kOverflow);
  // Far past the limit, a wrapped sum could look valid: 1000000 modulo 65536 is 16960.
  EXPECT_EQ(ErrorOf([] { ScanLineNumber(Text("1000000")); }), ErrorCode::kOverflow);
}

}  // namespace
}  // namespace basic
