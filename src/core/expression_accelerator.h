// The seam between the evaluator and the acceleration component. While one is installed (the
// acceleration switched on), the evaluator's entries hand it each expression at the
// TextPointer; it runs a remembered form of it, or has the evaluator read it from the text and
// learns a form for the next time; it may also take an operand directly. Either way the machine
// is left exactly as the evaluator's own reading leaves it. None installed, the evaluator reads
// every expression and operand itself.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

class ExpressionAccelerator {
 public:
  // Evaluator::EvaluateAny: the value in the Accumulator (a string in the StringResult).
  virtual TypeCode Evaluate() = 0;
  // Evaluator::EvaluateCondition.
  virtual bool EvaluateCondition() = 0;
  // Evaluator::EvaluateConcatenation.
  virtual uint8_t EvaluateConcatenation() = 0;
  // A numeric operand at the TextPointer (past its prefix signs) that is taken without the
  // grammar: read as the evaluator's operand level would, the value in the Accumulator; false,
  // with nothing read, for any other operand.
  virtual bool ReadOperand() = 0;

 protected:
  ~ExpressionAccelerator() = default;
};

}  // namespace basic
