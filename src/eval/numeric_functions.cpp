// The arithmetic functions of one number: ABS, SGN, INT, FIX, the conversions CINT, CSNG and
// CDBL, the transcendental functions and RND.
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "core/interpreter.h"
#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/number_functions.h"
#include "numeric/random.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"

namespace basic {

namespace {

// Set takes over the type along with the value, so the result has whatever type Operation returns.
// Only functions with exactly the signature Number(Number) fit the template; the others in this
// file store their results themselves.
template <Number (*Operation)(Number)>
void Apply(Evaluator& evaluator) {
  evaluator.accumulator().Set(Operation(evaluator.EvaluateNumber()));
}

}  // namespace

void FunctionAbs(Evaluator& evaluator) { Apply<NumberAbs>(evaluator); }
void FunctionAtn(Evaluator& evaluator) { Apply<NumberAtn>(evaluator); }
void FunctionCos(Evaluator& evaluator) { Apply<NumberCos>(evaluator); }
void FunctionExp(Evaluator& evaluator) { Apply<NumberExp>(evaluator); }
void FunctionFix(Evaluator& evaluator) { Apply<NumberFix>(evaluator); }
void FunctionInt(Evaluator& evaluator) { Apply<NumberInt>(evaluator); }
void FunctionLog(Evaluator& evaluator) { Apply<NumberLog>(evaluator); }
void FunctionSin(Evaluator& evaluator) { Apply<NumberSin>(evaluator); }
void FunctionSqr(Evaluator& evaluator) { Apply<NumberSqr>(evaluator); }
void FunctionTan(Evaluator& evaluator) { Apply<NumberTan>(evaluator); }

// The result goes through SetInteger, so it is an integer even when the argument was a single or a
// double.
void FunctionSgn(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(NumberSgn(evaluator.EvaluateNumber()));
}

// The returned value is dropped in these three handlers: they rely on the Evaluate call having
// left the converted value in the accumulator.
void FunctionCint(Evaluator& evaluator) { evaluator.EvaluateInteger(); }
void FunctionCsng(Evaluator& evaluator) { evaluator.EvaluateSingle(); }
void FunctionCdbl(Evaluator& evaluator) { evaluator.EvaluateDouble(); }

// RND [( x )]
void FunctionRnd(Evaluator& evaluator) {
  TextScanner& text = evaluator.interpreter().text();
  // Bound by reference, so that the generator's state stays in the evaluator from one RND to the
  // next.
  RandomSeed& seed = evaluator.random_seed();
  if (!text.Accept('(')) {
    evaluator.accumulator().Set(Number::Of(RandomNext(seed)));
    return;
  }
  const Number x = evaluator.EvaluateNumber();
  // The closing parenthesis is checked before the seed is handed on, so an error raised here comes
  // before this call's draw.
  text.Expect(')');
  evaluator.accumulator().Set(Number::Of(RandomWithArgument(seed, x)));
}

}  // namespace basic
