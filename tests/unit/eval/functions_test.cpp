// Built-in functions by table: results and errors of the numeric and string functions, the
// memory functions and the double-byte functions in both modes.
#include <gtest/gtest.h>

#include <string>

#include "eval_fixture.h"

namespace basic {
namespace {

// The unnamed namespace keeps this type local to the source file, so another test file can have
// its own Case.
struct Case {
  const char* expression;
  const char* shown;
};

class FunctionsTest : public EvalFixture {
 protected:
  void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.shown) << c.expression;
  }
  // The flag byte is inverted: 0 means the mode is on and 1 means it is off.
  void DoubleByteMode(bool on) {
    interpreter().work_area().SetByte(work_area::kDoubleByteMode, on ? 0 : 1);
  }
};

// INT goes down to the next whole number and FIX cuts toward zero, so -2.5 gives -3 and -2. CINT
// rounds halves away from zero; 32767.5 would become 32768 and overflows. ABS(-32768) leaves the
// integer range without an error.
TEST_F(FunctionsTest, NumericFunctions) {
  Check({{"INT(2.5)", "2"},     {"INT(-2.5)", "-3"},   {"INT(-2)", "-2"},    {"INT(-.5)", "-1"},
         {"INT(.5)", "0"},      {"FIX(-2.5)", "-2"},   {"FIX(2.9)", "2"},    {"ABS(-32768)", "32768"},
         {"SGN(-.001)", "-1"},  {"SGN(0)", "0"},       {"CINT(2.5)", "3"},   {"CINT(-2.5)", "-3"},
         {"CINT(32767.5)", "error 6"},  {"CSNG(1#/3)", ".333333"},  {"CDBL(1)/3", ".3333333333333333"},
         {"SQR(4)", "2"},       {"SQR(-1)", "error 5"}, {"LOG(0)", "error 5"},
         {"DSKF(0)", "error 2"}, {"ABS 1", "error 2"},  {"ABS(1", "error 2"}});
}

// A count beyond the string is cut to its length, but one above 255 is error 5. MID$ counts from
// 1: start 6 in a five-character string gives an empty one, start 0 an error. VAL stops at the
// first character that cannot continue the number. MKI$ stores the low byte first: 258 is 1 * 256
// + 2, so ASC sees 2.
TEST_F(FunctionsTest, StringFunctions) {
  Let("A$", "\"ABCDE\"");
  Check({{"LEFT$(A$,0)", "\"\""},       {"LEFT$(A$,9)", "\"ABCDE\""},  {"RIGHT$(A$,2)", "\"DE\""},
         {"RIGHT$(A$,0)", "\"\""},      {"MID$(A$,2)", "\"BCDE\""},    {"MID$(A$,2,2)", "\"BC\""},
         {"MID$(A$,6)", "\"\""},        {"MID$(A$,0)", "error 5"},     {"MID$(A$,2,0)", "\"\""},
         {"LEFT$(A$,256)", "error 5"},  {"LEFT$(A$;1)", "error 2"},    {"LEFT$(1,1)", "error 13"},
         {"\"<\"+MID$(A$+\"FG\",3,3)+\">\"", "\"<CDE>\""},
         {"CHR$(65)+CHR$(66)", "\"AB\""}, {"SPACE$(3)", "\"   \""},   {"STRING$(3,65)", "\"AAA\""},
         {"STRING$(3,\"AB\")", "\"AAA\""}, {"STRING$(3,\"\")", "error 5"},
         {"STRING$(3 65)", "error 5"},  {"STRING$(2,256)", "error 5"},
         {"HEX$(-1)", "\"FFFF\""},      {"HEX$(65535)", "\"FFFF\""},   {"HEX$(65536)", "error 6"},
         {"OCT$(8)", "\"10\""},         {"HEX$(0)", "\"0\""},          {"STR$(5)", "\" 5\""},
         {"STR$(-5)", "\"-5\""},        {"VAL(\" -12.5E1XYZ\")", "-125"}, {"VAL(\"\")", "0"},
         {"VAL(\"&HFF\")", "255"},      {"ASC(\"A\")", "65"},          {"ASC(\"\")", "error 5"},
         {"LEN(A$+A$)", "10"},          {"LEN(1)", "error 13"},        {"ATTR$(1)", "error 2"},
         {"CVI(MKI$(-1234))", "-1234"}, {"CVS(MKS$(1.5))", "1.5"},
         {"CVD(MKD$(1#/3))", ".3333333333333333"}, {"CVS(\"ABC\")", "error 5"},
         {"ASC(MKI$(258))", "2"}});
}

// The position found counts from the start of the string, not from the search start: from 4, the C
// is reported at 6. A start of 0 works like 1, and an empty search text is found at the start
// position itself.
TEST_F(FunctionsTest, Instr) {
  Let("S$", "\"ABCABC\"");
  Check({{"INSTR(S$,\"C\")", "3"},   {"INSTR(4,S$,\"C\")", "6"},  {"INSTR(7,S$,\"C\")", "0"},
         {"INSTR(S$,\"\")", "1"},    {"INSTR(\"\",\"\")", "1"},   {"INSTR(5,\"\",\"\")", "5"},
         {"INSTR(0,S$,\"C\")", "3"}, {"INSTR(S$,\"CAB\")", "3"},  {"INSTR(5,S$,\"BCX\")", "0"},
         {"INSTR(S$ \"C\")", "error 2"}, {"INSTR(1,2,\"C\")", "error 13"},
         {"INSTR(256,S$,\"C\")", "error 5"}});
}

// Two characters share a byte, the first in the high half: "1234" becomes hex 12 and 34, or 18 and
// 52. An odd count is filled up, and the filler unpacks as a blank. Unpacking doubles the length,
// so 127 bytes give 254 characters and 128 would pass 255.
TEST_F(FunctionsTest, PackAndUnpack) {
  Check({{"ASC(PACK$(\"1234\"))", "18"},  {"ASC(RIGHT$(PACK$(\"1234\"),1))", "52"},
         {"LEN(PACK$(\"123\"))", "2"},     {"ASC(RIGHT$(PACK$(\"12.5\"),1))", "213"},
         {"UNPACK$(PACK$(\"12.5\"))", "\"12.5\""}, {"UNPACK$(PACK$(\"123\"))", "\"123 \""},
         {"PACK$(\"X\")", "error 13"},     {"PACK$(\"\")", "\"\""},
         {"LEN(UNPACK$(STRING$(127,0)))", "254"}, {"UNPACK$(STRING$(128,0))", "error 15"}});
}

TEST_F(FunctionsTest, MemoryFunctions) {
  // 513 is 2 * 256 + 1, so the two bytes differ and the PEEK rows show which comes first.
  Let("X%", "513");
  WorkArea& work_area = interpreter().work_area();
  // PEEK reads in the DEF SEG segment; without this the offset from VARPTR would be applied to
  // another segment.
  work_area.SetWord(work_area::kDefSegSegment, work_area.VariableSegment());
  Check({{"PEEK(VARPTR(X%))", "1"},  {"PEEK(VARPTR(X%)+1)", "2"},  {"VARPTR(X%,2)", "error 5"},
         {"VARPTR(Q)", "error 5"},   {"SEG(5)", "error 5"},        {"SEG(-1)", "error 5"},
         {"SEG = SEG(0)", "-1"},     {"SEG(2) = VARPTR(X%,1)", "-1"}, {"VARPTR(#1)", "error 54"}});
  EXPECT_EQ(Eval("SEG(1)"), std::to_string(work_area.segment()));
}

TEST_F(FunctionsTest, DateAndTimeHaveTwoDigitFields) {
  // Month, day, hour, minute and second are single digits, so a missing leading zero would show.
  struct FixedClock : ClockHost {
    DateTime Now() override { return DateTime{1985, 3, 5, 9, 5, 7, 0}; }
  } clock;
  machine().SetClockHost(&clock);
  Check({{"DATE$", "\"03-05-1985\""}, {"TIME$", "\"09:05:07\""},
         {"LEN(DATE$ + TIME$)", "18"}, {"DATE$(1)", "\"03-05-1985\" (stopped early)"}});
  // The clock is a local object and the machine outlives the test body, so the pointer must be
  // taken back before the clock is destroyed.
  machine().SetClockHost(nullptr);
}

TEST_F(FunctionsTest, DoubleByteFunctionsNeedTheMode) {
  // With the mode off the tokenizer takes these names for variables; a program saved in
  // double-byte mode still holds their tokens.
  double_byte_tokens_ = true;
  const std::string kan = "KAN$(&H2422)";
  const std::string cvkan = "CVKAN$(\"A\")";
  const std::string klen = "KLEN(\"A\")";
  const std::string kcode = "KCODE(\"ABC\")";
  // With the mode off the tokens are still recognized but refused: KAN$ with error 5, the other
  // three with error 2.
  DoubleByteMode(false);
  EXPECT_EQ(Eval(kan), "error 5");
  EXPECT_EQ(Eval(cvkan), "error 2");
  EXPECT_EQ(Eval(klen), "error 2");
  EXPECT_EQ(Eval(kcode), "error 2");
  DoubleByteMode(true);
  // The character is stored as byte 06 followed by its code, high byte first.
  EXPECT_EQ(Eval(kan), "\"\x06\x24\x22\"");
  EXPECT_EQ(Eval("KCODE(" + kan + ")"), "9250");
  // The argument has five bytes and three characters, yet the length is 4: the 06 byte does not
  // add to it.
  EXPECT_EQ(Eval("KLEN(" + kan + "+\"AB\")"), "4");
  EXPECT_EQ(Eval("KAN$(&H2F64)"), "\"\x06\x2F\x64\"");
  EXPECT_EQ(Eval("KAN$(&H2F65)"), "error 5");
  EXPECT_EQ(Eval("KAN$(&H2823)"), "error 5");
  EXPECT_EQ(Eval(cvkan), "\"\x06\x23\x41\"");
  EXPECT_EQ(Eval(kcode), "error 5");
  // LEFT$ cuts by bytes and leaves 06 24, a character without its last byte, which KLEN rejects.
  EXPECT_EQ(Eval("KLEN(LEFT$(" + kan + ",2))"), "error 5");
}

}  // namespace
}  // namespace basic
