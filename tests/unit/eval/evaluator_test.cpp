// The evaluator: precedence and associativity, the type of each operator's result, the
// string/number decision, string comparison, the stack limit of nested parentheses, errors.
#include <gtest/gtest.h>

#include <string>

#include "core/tokens.h"
#include "eval_fixture.h"

namespace basic {
namespace {

// Runs BASIC expressions through a started interpreter and compares the printed value, or "error
// N", with the expected text. Most tests are tables handed to Check, which calls the fixture's
// Eval on each row. Where text cannot tell enough, the tests look at the accumulator's type, the
// stack pointer or the place of the string result straight after an evaluation, because the next
// SetText resets the stack and the next evaluation may overwrite the result. The last tests call
// the evaluator's typed entries directly and check what text they leave unread.
struct Case {
  const char* expression;
  const char* shown;
};

class EvaluatorTest : public EvalFixture {
 protected:
  // Eval replaces the line and empties the stack for each row, so a row that ends in an error does
  // not disturb the next. Variables set before the call stay visible to all rows.
  void Check(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(Eval(cases[i].expression), cases[i].shown) << cases[i].expression;
    }
  }
};

// Rows are chosen so that a wrong grouping mostly changes the result: 2 ^ 3 ^ 2 is 8 ^ 2 = 64 from
// the left but 512 from the right, and 1 + 7 MOD 4 is 1 + 3 = 4, not 8 MOD 4 = 0. Comparisons
// yield -1 or 0 and chain as numbers, so 3 > 2 > 1 becomes -1 > 1, which is 0.
TEST_F(EvaluatorTest, PrecedenceAndSigns) {
  const Case cases[] = {
      {"1 - 2 - 3", "-4"},      {"2 ^ 3 ^ 2", "64"}, {"-2 ^ 2", "-4"},
      {"2 ^ -2", ".25"},        {"- - 5", "5"},      {"- + - 5", "5"},
      {"2 ^ -1 ^ 2", ".25"},    {"2 + 3 * 4", "14"}, {"(2 + 3) * 4", "20"},
      {"10 - 2 * 3 ^ 2", "-8"}, {"7 \\ 2 * 3", "1"}, {"7 MOD 4 \\ 2", "1"},
      {"1 + 7 MOD 4", "4"},     {"NOT 0", "-1"},     {"NOT 1 = 1", "0"},
      {"- NOT 0", "1"},         {"NOT NOT 5", "5"},  {"5 AND 3", "1"},
      {"5 OR 3", "7"},          {"5 XOR 3", "6"},    {"0 IMP 0", "-1"},
      {"-1 IMP 0", "0"},        {"5 EQV 3", "-7"},   {"1 OR 2 AND 0", "1"},
      {"3 = 3 AND 2 < 1", "0"}, {"1 < 2 < 3", "-1"}, {"3 > 2 > 1", "0"},
      {"1 =< 2", "-1"},         {"2 => 3", "0"},     {"1 >< 1", "0"},
      {"1 <> 2", "-1"},         {"2 >= 2", "-1"},
  };
  Check(cases, std::size(cases));
}

TEST_F(EvaluatorTest, ResultTypesOfTheOperators) {
  const Case cases[] = {
      {"7 \\ 2", "3"},        {"-7 \\ 2", "-3"},
      {"7.6 \\ 2", "4"},      {"7 MOD -2", "1"},
      {"-7 MOD 2", "-1"},     {"-32768 MOD -1", "0"},
      {"1 / 3", ".333333"},   {"1# / 3", ".3333333333333333"},
      {"32767 + 1", "32768"}, {"200 * 200", "40000"},
      {"181 * 181", "32761"}, {"-32767 - 2", "-32769"},
      {"0 ^ 0", "1"},         {"(-2) ^ 3", "-8"},
      {"(-1) ^ 129", "-1"},   {"(-1) ^ 128", "1"},
      {"0 / 0", "0"},         {"&HFFFF", "-1"},
      {"40000", "40000"},     {"1.5 + 1#", "2.5"},
  };
  Check(cases, std::size(cases));
  // Whatever the operands, / gives a float and the integer operators an integer.
  Eval("6 / 3");
  // The printed text would be 2 for an integer as well, so the type is read from the accumulator
  // that Eval leaves behind.
  EXPECT_EQ(interpreter().evaluator().accumulator().type(), TypeCode::kSingle);
  Eval("7.5 MOD 2");
  EXPECT_EQ(interpreter().evaluator().accumulator().type(), TypeCode::kInteger);
  Eval("32767 + 1");
  EXPECT_EQ(interpreter().evaluator().accumulator().type(), TypeCode::kSingle);
  Eval("1 + 1#");
  EXPECT_EQ(interpreter().evaluator().accumulator().type(), TypeCode::kDouble);
}

TEST_F(EvaluatorTest, Errors) {
  const Case cases[] = {
      {"5 MOD 0", "error 11"},     {"1 / 0", "error 11"},     {"0 \\ 0", "error 11"},
      {"-32768 \\ -1", "error 6"}, {"0 ^ -1", "error 5"},     {"(-8) ^ (1 / 3)", "error 5"},
      {"1 < = 2", "error 2"},      {"(1 + 2", "error 2"},     {"1 +", "error 2"},
      {"(\"A\")", "error 13"},     {"1 + \"A\"", "error 13"}, {"NOT \"A\"", "error 13"},
      {"\"A\" + 1", "error 13"},   {"-\"A\"", "error 13"},    {"40000 AND 1", "error 6"},
      {"1 AND \"A\"", "error 13"}, {"1E38 * 10", "error 6"},
  };
  Check(cases, std::size(cases));
}

// Comparison goes byte by byte, with a shorter prefix counting as less and lower case above upper
// case. C$ is never assigned and reads as empty. A comparison of strings is a number, so it may
// stand in parentheses and be added to.
TEST_F(EvaluatorTest, StringsAndComparisons) {
  Let("A$", "\"ABC\"");
  Let("B$", "\"ABD\"");
  const Case cases[] = {
      {"A$ + B$", "\"ABCABD\""},
      {"A$ < B$", "-1"},
      {"\"AB\" < \"ABC\"", "-1"},
      {"\"\" = \"\"", "-1"},
      {"\"a\" > \"B\"", "-1"},
      {"\"\" < \"A\"", "-1"},
      {"A$ = \"ABC\" AND B$ > A$", "-1"},
      {"(A$ = \"ABC\") + 1", "0"},
      {"A$ < B$ < 0", "-1"},
      {"+ A$", "\"ABC\""},
      {"C$", "\"\""},
      {"A$ = B$ + \"\"", "0"},
  };
  Check(cases, std::size(cases));
}

// The limit of 255 bytes holds for literals and for joined strings alike: 200 + 55 fits, 200 + 56
// gives error 15.
TEST_F(EvaluatorTest, StringLengthLimits) {
  const std::string x255(255, 'X');
  EXPECT_EQ(Eval("\"" + x255 + "\""), "\"" + x255 + "\"");
  EXPECT_EQ(Eval("\"" + x255 + "X\""), "error 15");
  Let("A$", "\"" + std::string(200, 'A') + "\"");
  EXPECT_EQ(Eval("A$ + \"" + std::string(55, 'B') + "\""),
            "\"" + std::string(200, 'A') + std::string(55, 'B') + "\"");
  EXPECT_EQ(Eval("A$ + \"" + std::string(56, 'B') + "\""), "error 15");
  // The unterminated literal ends with the line.
  EXPECT_EQ(Eval("\"OPEN"), "\"OPEN\"");
}

TEST_F(EvaluatorTest, EighteenParenthesesFitTheStackAndNineteenDoNot) {
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  EXPECT_EQ(Eval(nested(18)), "1");
  EXPECT_EQ(Eval(nested(19)), "error 27");
  // The stack pointer is back where the evaluation began, after success and after failure.
  EXPECT_EQ(interpreter().stack().pointer(), 0x0C00);
  Eval(nested(18));
  EXPECT_EQ(interpreter().stack().pointer(), 0x0C00);
}

TEST_F(EvaluatorTest, AStringResultLiesInReleasedTemporarySpace) {
  Let("A$", "\"HELLO\"");
  // Taken after Let, which creates A$ and releases its own temporaries, so this is where the next
  // temporary string starts.
  const uint16_t top = header().TemporaryTop();
  EXPECT_EQ(Eval("A$ + \"!\""), "\"HELLO!\"");
  const StringResult& result = interpreter().evaluator().string_result();
  EXPECT_EQ(result.segment, segment());
  EXPECT_EQ(result.offset, top);
  EXPECT_EQ(result.length, 6);
  EXPECT_EQ(header().TemporaryTop(), top);  // released at the end of the evaluation
}

// Each call consumes its text, so SetText comes before every one. 2.5 rounds up to 3, and a word
// accepts -1 as its two's complement 0xFFFF but refuses 65536.
TEST_F(EvaluatorTest, EntriesConvertAndCheckTheirResults) {
  Evaluator& evaluator = interpreter().evaluator();
  SetText("2.5");
  EXPECT_EQ(evaluator.EvaluateInteger(), 3);
  SetText("-1");
  EXPECT_EQ(evaluator.EvaluateWord(), 0xFFFF);
  SetText("65536");
  EXPECT_THROW(evaluator.EvaluateWord(), BasicError);
  SetText("256");
  EXPECT_THROW(evaluator.EvaluateByte(), BasicError);
  SetText(", 255");
  EXPECT_EQ(evaluator.EvaluateCommaByte(), 255);
  // The same value without its leading comma is refused.
  SetText("255");
  EXPECT_THROW(evaluator.EvaluateCommaByte(), BasicError);
  SetText("\"A\"");
  EXPECT_THROW(evaluator.EvaluateNumber(), BasicError);
  SetText("1");
  EXPECT_THROW(evaluator.EvaluateString(), BasicError);
  SetText("1 : PRINT");
  evaluator.EvaluateAny();
  // The expression ends at the colon and leaves it unread for whatever takes the next statement.
  EXPECT_EQ(interpreter().text().PeekRaw(), ':');
}

TEST_F(EvaluatorTest, AConditionIsTrueWhenItsNumberIsNotZero) {
  Evaluator& evaluator = interpreter().evaluator();
  struct Condition {
    const char* expression;
    bool holds;
  };
  // Every numeric type, negative zero among them (the sign bit of a zero float), comparisons.
  const Condition cases[] = {
      {"0", false},      {"-0!", false},          {"0# * -1", false}, {"1 < 2", true},
      {"2 < 1", false},  {".0001", true},         {"-32768", true},   {"1D-30", true},
      {"NOT -1", false}, {"\"A\" = \"A\"", true},
  };
  for (const Condition& c : cases) {
    // THEN gives the expression something to stop at, and the check below proves it is not
    // consumed.
    SetText(std::string(c.expression) + " THEN");
    EXPECT_EQ(evaluator.EvaluateCondition(), c.holds) << c.expression;
    EXPECT_EQ(interpreter().text().PeekRaw(), token::kThen) << c.expression;
  }
  SetText("\"A\"");
  EXPECT_THROW(evaluator.EvaluateCondition(), BasicError);
}

}  // namespace
}  // namespace basic
