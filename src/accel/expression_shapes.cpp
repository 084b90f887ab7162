// The shapes of compiled expressions: which runner a finished form takes, decided once when it
// is compiled from the steps it holds.
#include "accel/expression_shapes.h"

#include "eval/function_table.h"
#include "eval/variable_segment.h"

namespace basic {

namespace {

namespace vs = variable_segment;

// A float function of one argument, which maps a single to a single.
bool IsSingleFloatFunction(uint8_t function) {
  return NumericResultOf(function) == NumericResult::kFloat;
}

bool IsOwnOperandOperation(const ExpressionStep& step) {
  return step.op >= ExpressionOp::kAdd && step.operand != ExpressionOperand::kStack;
}

bool IsElementRead(const CompiledExpression& compiled) {
  const ExpressionStep* const steps = compiled.steps;
  if (compiled.step_count < 3 || compiled.step_count > 4 || steps[0].op != ExpressionOp::kPush ||
      steps[1].op != ExpressionOp::kToInteger || steps[2].op != ExpressionOp::kElement ||
      steps[2].count != 1) {
    return false;
  }
  return compiled.step_count == 3 || IsOwnOperandOperation(steps[3]);
}

bool IsSinglesChain(const CompiledExpression& compiled) {
  auto single_operand = [](const ExpressionStep& step) {
    return (step.operand == ExpressionOperand::kSingleVariable && step.offset <= 0xFFFC) ||
           (step.operand == ExpressionOperand::kConstant && step.value.type == TypeCode::kSingle);
  };
  const ExpressionStep* const steps = compiled.steps;
  if (steps[0].op != ExpressionOp::kPush || !single_operand(steps[0])) return false;
  for (int i = 1; i < compiled.step_count; ++i) {
    const ExpressionStep& step = steps[i];
    const bool singles = step.op == ExpressionOp::kAddSingles ||
                         step.op == ExpressionOp::kMultiplySingles ||
                         step.op == ExpressionOp::kDivideSingles ||
                         (step.op == ExpressionOp::kCompareSingles && i == compiled.step_count - 1);
    if (!singles || !single_operand(step)) return false;
  }
  return true;
}

// A singles chain of one add, multiply or comparison whose result an assignment stores as it
// is: a comparison gives an integer, the others a single.
bool IsSinglesPair(const CompiledExpression& compiled) {
  if (compiled.step_count != 2) return false;
  const ExpressionOp op = compiled.steps[1].op;
  if (op != ExpressionOp::kAddSingles && op != ExpressionOp::kMultiplySingles &&
      op != ExpressionOp::kCompareSingles) {
    return false;
  }
  const TypeCode result =
      op == ExpressionOp::kCompareSingles ? TypeCode::kInteger : TypeCode::kSingle;
  return !compiled.assignment || compiled.target_type == result;
}

// The last offset at which a value of any type lies whole inside the variable segment, and
// the last at which a one-dimensional array's fields (count, element count, data size and
// paragraph) do.
constexpr uint16_t kLastValueOffset = 0xFFF8;
constexpr uint16_t kLastArrayFieldsOffset = 0xFFF0;

// A push of a single and a float function of it, stored, if at all, into a single.
bool IsSingleFunction(const CompiledExpression& compiled) {
  const ExpressionStep& operand = compiled.steps[0];
  const bool single = (operand.operand == ExpressionOperand::kSingleVariable ||
                       operand.operand == ExpressionOperand::kConstant) &&
                      operand.value.type == TypeCode::kSingle;
  return single && IsSingleFloatFunction(compiled.steps[1].count) &&
         (!compiled.assignment || compiled.target_type == TypeCode::kSingle);
}

// A push of a single raised to an integer or single operand of its own, not negated, stored,
// if at all, into a single.
bool IsSinglePower(const CompiledExpression& compiled) {
  const ExpressionStep& base = compiled.steps[0];
  const ExpressionStep& exponent = compiled.steps[1];
  const bool single_base = (base.operand == ExpressionOperand::kSingleVariable ||
                            base.operand == ExpressionOperand::kConstant) &&
                           base.value.type == TypeCode::kSingle;
  const bool plain_exponent =
      exponent.operand != ExpressionOperand::kStack && !exponent.negated &&
      (exponent.value.type == TypeCode::kInteger || exponent.value.type == TypeCode::kSingle);
  return exponent.op == ExpressionOp::kPower && single_base && plain_exponent &&
         (!compiled.assignment || compiled.target_type == TypeCode::kSingle);
}

// Whether the operand a step names lies whole inside the variable segment.
bool InBounds(const ExpressionStep& step) {
  return step.operand == ExpressionOperand::kConstant || step.offset <= kLastValueOffset;
}

// Whether an element store may take the quick way: operands not negated, a subscript that is
// no double, a value of the element's type or an integer into a single element, all of which
// convert without a call.
bool IsQuickElementStore(const CompiledExpression& compiled) {
  const ExpressionStep& subscript = compiled.steps[0];
  const ExpressionStep& value = compiled.steps[2];
  return !subscript.negated && !value.negated && subscript.value.type != TypeCode::kDouble &&
         (value.value.type == compiled.target_type ||
          (value.value.type == TypeCode::kInteger && compiled.target_type == TypeCode::kSingle));
}

// Whether an element read may take the quick way: a subscript not negated and no double, an
// element of singles, and an operation after it, if any, of singles (F(I)=0, F(I)+1).
bool IsQuickElementRead(const CompiledExpression& compiled) {
  const ExpressionStep* const steps = compiled.steps;
  if (steps[0].negated || steps[0].value.type == TypeCode::kDouble ||
      steps[2].value.type != TypeCode::kSingle) {
    return false;
  }
  if (compiled.step_count == 3) return true;
  const ExpressionOp op = steps[3].op;
  const bool single_operand = steps[3].operand == ExpressionOperand::kSingleVariable ||
                              (steps[3].operand == ExpressionOperand::kConstant &&
                               steps[3].value.type == TypeCode::kSingle);
  return single_operand && (op == ExpressionOp::kAddSingles || op == ExpressionOp::kCompareSingles);
}

ExpressionShape ShapeOf(const CompiledExpression& compiled) {
  const ExpressionStep* const steps = compiled.steps;
  const int count = compiled.step_count;
  // String functions are function steps too, but only the general run knows them.
  if (compiled.string_steps) return ExpressionShape::kSteps;
  if (compiled.target_dimensions != 0) {
    // The subscripts come first: only the pair of one operand each has a short form.
    const bool pair =
        compiled.target_dimensions == 1 && count == 3 && steps[0].op == ExpressionOp::kPush &&
        steps[1].op == ExpressionOp::kToInteger && steps[2].op == ExpressionOp::kPush &&
        InBounds(steps[0]) && InBounds(steps[2]) && compiled.target <= kLastArrayFieldsOffset;
    if (!pair) return ExpressionShape::kSteps;
    return IsQuickElementStore(compiled) ? ExpressionShape::kQuickElementStore
                                         : ExpressionShape::kElementStore;
  }
  if (count == 1 && steps[0].op == ExpressionOp::kPush && !compiled.assignment &&
      steps[0].operand == ExpressionOperand::kConstant && !steps[0].negated) {
    return ExpressionShape::kConstant;
  }
  const bool target_in_bounds = !compiled.assignment || compiled.target <= kLastValueOffset;
  if (IsSinglesChain(compiled) && target_in_bounds) {
    return IsSinglesPair(compiled) ? ExpressionShape::kSinglesPair : ExpressionShape::kSingles;
  }
  if (IsElementRead(compiled)) {
    const bool in_bounds = target_in_bounds && InBounds(steps[0]) &&
                           steps[2].offset <= kLastArrayFieldsOffset &&
                           (count == 3 || InBounds(steps[3]));
    if (!in_bounds) return ExpressionShape::kSteps;
    return IsQuickElementRead(compiled) ? ExpressionShape::kQuickElementRead
                                        : ExpressionShape::kElementRead;
  }
  if (steps[0].op == ExpressionOp::kPush && target_in_bounds && InBounds(steps[0]) &&
      (count == 1 || InBounds(steps[1]))) {
    if (count == 1) return ExpressionShape::kOperand;
    if (count == 2 && IsOwnOperandOperation(steps[1])) {
      return IsSinglePower(compiled) ? ExpressionShape::kSinglePower : ExpressionShape::kOperation;
    }
    if (count == 2 && steps[1].op == ExpressionOp::kFunction) {
      return IsSingleFunction(compiled) ? ExpressionShape::kSingleFunction
                                        : ExpressionShape::kFunction;
    }
  }
  return ExpressionShape::kSteps;
}

}  // namespace

void DecideShape(CompiledExpression& compiled) {
  compiled.shape = ShapeOf(compiled);
  compiled.sets_lookup_mode = compiled.any_lookup || compiled.assignment;
  compiled.lookup_mode = compiled.any_lookup ? vs::kLookupRead : vs::kLookupCreate;
}

}  // namespace basic
