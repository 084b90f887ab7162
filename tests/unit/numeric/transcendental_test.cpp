// SIN, COS, TAN, ATN, LOG, EXP, SQR and the power operator: the values the routines have
// always printed, their exact results where they are exact, and their errors.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/float_constants.h"
#include "numeric/format_number.h"
#include "numeric/number_arithmetic.h"
#include "numeric/single_arithmetic.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::Constant;
using testing_support::DoubleConstant;
using testing_support::ErrorOf;
using testing_support::SingleConstant;

// Runs the transcendental functions, the square root and the power operator on integer, single and
// double arguments and checks value, printed digits or error code. Exact Number comparisons are
// used where one bit pattern is required; elsewhere the result goes through Show, which formats it
// without the sign blank so that the text starts at the first digit or the minus. Singles are
// checked to six digits and doubles to sixteen, so a printed match leaves the last bits open.
// Arguments outside a function's domain or range are checked through ErrorOf.
std::string Show(Number value) {
  const NumberText text = FormatNumber(value, SignBlank::kOff);
  return std::string(text.Text().begin(), text.Text().end());
}
// The helper sets the type, not the look of the text: "1" becomes a single here and a double
// through DoubleValue, which selects the precision a test exercises.
Number SingleValue(const char* text) { return Number::Of(SingleConstant(text)); }
Number DoubleValue(const char* text) { return Number::Of(DoubleConstant(text)); }

TEST(TrigonometryTest, PrintsTheKnownValues) {
  EXPECT_EQ(NumberSin(Constant("0")), Number::Of(Single{}));
  EXPECT_EQ(NumberCos(Constant("0")), SingleValue("1"));
  EXPECT_EQ(SingleSin(kSinglePiOverTwo), SingleConstant("1"));
  EXPECT_EQ(Show(NumberSin(Constant("1"))), ".841471");
  EXPECT_EQ(Show(NumberSin(DoubleValue("1"))), ".8414709848078966");
  // Sine is odd, and this is checked on the values themselves rather than on printed digits, so
  // even a difference in the last bit between the two signs would show.
  EXPECT_EQ(NumberSin(Constant("-1")), NumberNegate(NumberSin(Constant("1"))));
  EXPECT_EQ(NumberSin(DoubleValue("-1")), NumberNegate(NumberSin(DoubleValue("1"))));
  EXPECT_EQ(Show(NumberCos(Number::Of(kSinglePi))), "-1");
  EXPECT_EQ(Show(NumberTan(Number::Of(kSinglePiOverFour))), "1");
  EXPECT_EQ(Show(NumberTan(DoubleValue("1"))), "1.557407724654902");  // tan 1 = 1.5574077246549023
  EXPECT_EQ(NumberTan(Constant("0")), Number::Of(Single{}));
}

// Neighbouring singles near 1E30 lie 2^76 apart, far more than a full turn, so the argument no
// longer determines an angle. The error is kOverflow and not kIllegalFunctionCall.
TEST(TrigonometryTest, AHugeSingleArgumentOverflowsThePolynomial) {
  EXPECT_EQ(ErrorOf([] { NumberSin(Constant("1E30")); }), ErrorCode::kOverflow);
}

TEST(ArctangentTest, ReachesTheStoredAnglesExactly) {
  EXPECT_EQ(NumberAtn(Constant("1")), Number::Of(kSinglePiOverFour));
  EXPECT_EQ(NumberAtn(Constant("-1")), Number::Of(SingleNegate(kSinglePiOverFour)));
  // The true angle is about 1E-30 short of pi / 2, far below the last bit of either format, so the
  // stored constant itself must come back.
  EXPECT_EQ(NumberAtn(Constant("1E30")), Number::Of(kSinglePiOverTwo));
  EXPECT_EQ(NumberAtn(DoubleValue("1E30")), Number::Of(kDoubleArctangentPiOverTwo));
  EXPECT_EQ(Show(NumberAtn(DoubleValue("1"))), ".7853981633974483");
  EXPECT_EQ(NumberAtn(Constant("0")), Number::Of(Single{}));
}

TEST(ArctangentTest, DoubleReductionRowsAgreeWithTheSeries) {
  // Arguments in each row of the reduction table and beyond it; each result is within a unit
  // of the sixteenth digit of the true arctangent (.09966865249116204, .2914567944778671,
  // 1.107148717794090, -1.249045772398254, 1.471127674303735), so a wrong row shows.
  EXPECT_EQ(Show(NumberAtn(DoubleValue("0.1"))), "9.966865249116203D-02");
  EXPECT_EQ(Show(NumberAtn(DoubleValue("0.3"))), ".2914567944778671");
  // The expected digits are the routine's, not the true ones: the last digit here is 89 against a
  // true 90, and for -3 it is 55 against 54. Putting in the mathematically exact digits would make
  // these checks fail.
  EXPECT_EQ(Show(NumberAtn(DoubleValue("2"))), "1.107148717794089");
  EXPECT_EQ(Show(NumberAtn(DoubleValue("-3"))), "-1.249045772398255");
  EXPECT_EQ(Show(NumberAtn(DoubleValue("10"))), "1.471127674303735");
  EXPECT_EQ(Show(NumberAtn(Constant("2"))), "1.10715");
}

TEST(LogarithmTest, IsZeroAtOneAndRefusesNonPositiveArguments) {
  EXPECT_EQ(NumberLog(Constant("1")), Number::Of(Single{}));
  EXPECT_EQ(Show(NumberLog(Constant("10"))), "2.30259");
  EXPECT_EQ(Show(NumberLog(DoubleValue("10"))), "2.302585092994046");
  EXPECT_EQ(Show(NumberLog(Constant("0.5"))), "-.693147");
  EXPECT_EQ(ErrorOf([] { NumberLog(Constant("0")); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { NumberLog(Constant("-1")); }), ErrorCode::kIllegalFunctionCall);
}

TEST(ExponentialTest, CoversTheRangeOfTheFormat) {
  EXPECT_EQ(NumberExp(Constant("0")), SingleValue("1"));
  EXPECT_EQ(Show(NumberExp(Constant("1"))), "2.71828");
  EXPECT_EQ(Show(NumberExp(DoubleValue("1"))), "2.718281828459045");
  // The range ends at 2^127, about 1.70141E+38, and ln(2^127) is about 88.03. So 88 still fits,
  // while e^89, about 4.5E+38, does not.
  EXPECT_EQ(Show(NumberExp(Constant("88"))), "1.65164E+38");
  EXPECT_EQ(ErrorOf([] { NumberExp(Constant("89")); }), ErrorCode::kOverflow);
  // e^-89 is about 2.2E-39, below the smallest value 2^-128, about 2.94E-39. Underflow gives 0
  // without an error, and the next check expects a double zero for a double argument.
  EXPECT_EQ(NumberExp(Constant("-89")), Number::Of(Single{}));
  EXPECT_EQ(NumberExp(DoubleValue("-1000")), Number::Of(Double{}));
}

// 2^y is formed for |x| and its exponent checked before a negative x takes the reciprocal:
// from y of about 127 to 128 a negative x overflows exactly where the positive one does,
// although the reciprocal would fit; from 128 on it gives 0. Adjacent values at each edge.
TEST(ExponentialTest, NegativeArgumentsOverflowBeforeTheReciprocal) {
  struct EdgeCase {
    Number x;
    std::optional<ErrorCode> error;
    const char* shown;  // the result when there is no error
  };
  const EdgeCase cases[] = {
      {Number::Of(Single{0x87300F33}), std::nullopt, "1.7014E+38"},  // 88.02969
      {Number::Of(Single{0x87300F34}), ErrorCode::kOverflow, ""},
      {Number::Of(Single{0x87B00F33}), std::nullopt, "5.87751E-39"},  // -88.02969
      {Number::Of(Single{0x87B00F34}), ErrorCode::kOverflow, ""},
      {Number::Of(Single{0x87B17217}), ErrorCode::kOverflow, ""},  // -88.72283
      {Number::Of(Single{0x87B17218}), std::nullopt, "0"},
      {Number::Of(Double{0x87300F33C7E22BDC}), std::nullopt, "1.70141183460469D+38"},
      {Number::Of(Double{0x87300F33C7E22BDD}), ErrorCode::kOverflow, ""},
      {Number::Of(Double{0x87B00F33C7E22BDC}), std::nullopt, "5.877471754111445D-39"},
      {Number::Of(Double{0x87B00F33C7E22BDD}), ErrorCode::kOverflow, ""},
      {Number::Of(Double{0x87B17217F7D1CF7A}), ErrorCode::kOverflow, ""},
      {Number::Of(Double{0x87B17217F7D1CF7B}), std::nullopt, "0"},
  };
  for (const EdgeCase& c : cases) {
    std::string shown;
    EXPECT_EQ(ErrorOf([&] { shown = Show(NumberExp(c.x)); }), c.error) << std::hex << c.x.bits;
    EXPECT_EQ(shown, c.shown) << std::hex << c.x.bits;
  }
}

// The power routine goes through the same steps: 2 ^ -127 is the last whole power of two
// that fits, 2 ^ -128 overflows, and past y = 128 the result is 0.
TEST(PowerTest, NegativeExponentsOverflowBeforeTheReciprocal) {
  EXPECT_EQ(Show(NumberPower(Constant("2"), Constant("-127"))), "5.87747E-39");
  EXPECT_EQ(Show(NumberPower(DoubleValue("2"), Constant("-127"))), "5.877471754111452D-39");
  EXPECT_EQ(ErrorOf([] { NumberPower(Constant("2"), Constant("-128")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { NumberPower(DoubleValue("2"), Constant("-128")); }),
            ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { NumberPower(Constant("2"), Constant("-127.9")); }), ErrorCode::kOverflow);
  EXPECT_EQ(NumberPower(Constant("2"), Constant("-128.1")), Number::Of(Single{}));
}

TEST(SquareRootTest, ConvergesToTheRoot) {
  EXPECT_EQ(NumberSqr(Constant("4")), SingleValue("2"));
  EXPECT_EQ(NumberSqr(Constant("0")), Number::Of(Single{}));
  EXPECT_EQ(Show(NumberSqr(Constant("2"))), "1.41421");
  EXPECT_EQ(Show(NumberSqr(DoubleValue("2"))), "1.414213562373095");
  EXPECT_EQ(NumberSqr(DoubleValue("144")), DoubleValue("12"));
  // The two ends of the range are tried, here and with the largest single below, because
  // intermediate steps must stay in range there too. Halving the power of two takes exponent byte
  // 01 to 41.
  EXPECT_EQ(NumberSqr(Number::Of(Single::Of(0, 0, 0, 0x01))),  // 2^-128
            Number::Of(Single::Of(0, 0, 0, 0x41)));            // 2^-64
  EXPECT_EQ(Show(NumberSqr(Number::Of(Single::Of(0xFF, 0xFF, 0x7F, 0xFF)))), "1.30438E+19");
  EXPECT_EQ(ErrorOf([] { NumberSqr(Constant("-1")); }), ErrorCode::kIllegalFunctionCall);
}

TEST(PowerTest, ComputesInDoublePrecisionAndRoundsBack) {
  EXPECT_EQ(NumberPower(Constant("2"), Constant("10")), SingleValue("1024"));
  EXPECT_EQ(NumberPower(Constant("8"), Constant("3")), SingleValue("512"));
  EXPECT_EQ(NumberPower(Constant("-8"), Constant("3")), SingleValue("-512"));
  EXPECT_EQ(NumberPower(Constant("-2"), Constant("3")), SingleValue("-8"));
  EXPECT_EQ(NumberPower(Constant("2"), Constant("-2")), SingleValue("0.25"));
  // In double precision 10 ^ 2 comes out one unit below 100 and still prints as 100.
  const Number hundred = NumberPower(DoubleValue("10"), Constant("2"));
  EXPECT_EQ(hundred, Number::Of(Double::Of(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x47, 0x87)));
  EXPECT_EQ(Show(hundred), "100");
  // The true 2^127 is about 1.701411834604692E+38 and would need exponent 0x100. The double result
  // fits because it comes out slightly low, four units in the sixteenth digit.
  EXPECT_EQ(Show(NumberPower(DoubleValue("2"), Constant("127"))), "1.701411834604688D+38");
  EXPECT_EQ(ErrorOf([] { NumberPower(Constant("2"), Constant("128")); }), ErrorCode::kOverflow);
  // 2 ^ 127 itself lies just above the largest single: the double result is the largest
  // value below 2^127 to sixteen digits, which rounds up out of range.
  EXPECT_EQ(ErrorOf([] { NumberPower(Constant("2"), Constant("127")); }), ErrorCode::kOverflow);
}

TEST(PowerTest, HandlesZeroAndNegativeBasesBeforeThePowerRoutine) {
  // A zero exponent decides before a zero base does: 0 ^ 0 is 1, while 0 to a positive power is 0.
  // A zero base with a negative exponent is an illegal function call, not a division by zero.
  EXPECT_EQ(NumberPower(Constant("0"), Constant("0")), Constant("1"));
  EXPECT_EQ(NumberPower(Constant("5.5"), Constant("0")), Constant("1"));
  EXPECT_EQ(NumberPower(Constant("0"), Constant("2.5")), Constant("0"));
  EXPECT_EQ(ErrorOf([] { NumberPower(Constant("0"), Constant("-1")); }),
            ErrorCode::kIllegalFunctionCall);
  const Number third = NumberDivide(Constant("1"), Constant("3"));
  // A negative base needs a whole exponent. The cube root of -8 is real, but 1 / 3 is stored as a
  // fraction, so the call is refused.
  EXPECT_EQ(ErrorOf([&] { NumberPower(Constant("-8"), third); }), ErrorCode::kIllegalFunctionCall);
  // The parity of the exponent sets the sign for a negative base: 129 is odd and gives -1, 128 is
  // even and gives 1.
  EXPECT_EQ(NumberPower(Constant("-1"), Constant("129")), SingleValue("-1"));
  EXPECT_EQ(NumberPower(Constant("-1"), Constant("128")), SingleValue("1"));
  EXPECT_EQ(NumberPower(Constant("-2"), SingleValue("2")), SingleValue("4"));
  // One double operand is enough to make the result a double.
  EXPECT_EQ(NumberPower(Constant("-2"), DoubleValue("3")).type, TypeCode::kDouble);
}

}  // namespace
}  // namespace basic
