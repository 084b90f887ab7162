// A numeric expression of the program text in compiled form: the operations the evaluator
// performs for it, in its order, over a small value stack, with the bytes its variable lookups
// leave in the variable segment. Only expressions without side effects are compiled; running
// one either gives exactly the evaluator's result or gives up, having written nothing.
#pragma once

#include <cstdint>

#include "accel/compiled_string_functions.h"
#include "numeric/number.h"

namespace basic {

class Interpreter;
class Memory;

enum class ExpressionOp : uint8_t {
  kPush,       // push the step's operand
  kElement,    // pop `count` integer subscripts, push the element of the array whose value
               // fields start at `offset`, of type `value.type`
  kToInteger,  // the top converted to integer (halves away from zero)
  kNegate,     // unary minus
  kNot,        // the top converted to integer and complemented
  kFunction,   // `count`: the function token of a pure numeric function of one argument, or
               // of LEN, ASC, VAL or INSTR of the string arguments from `offset` on, which
               // pushes its value (with the operand kStack: takes INSTR's start from the top)
  // The binary operations, from here on, combine the value below the top with the right
  // operand: the step's operand, or the top itself (popped) when the operand is kStack.
  kAdd,  // (a "-" negated its operand already)
  kMultiply,
  kDivide,
  kIntegerDivide,  // the left operand already an integer
  kModulo,
  kPower,
  kCompare,  // `count`: the relation bits (1 less, 2 equal, 4 greater)
  kLogical,  // `count`: the operator token; the left operand already an integer
  // The same operations where both operands are known to be singles (an integer constant
  // beside a single is promoted when the expression is compiled, as the operation would).
  kAddSingles,
  kMultiplySingles,
  kDivideSingles,
  kCompareSingles,
};

// Where a push or a binary operation takes its (right) operand from.
enum class ExpressionOperand : uint8_t {
  kStack,           // the value on top of the stack
  kConstant,        // `value`
  kVariable,        // the value of type `value.type` at `offset` of the variable segment
  kSingleVariable,  // the same for a single
};

struct ExpressionStep {
  ExpressionOp op = ExpressionOp::kPush;
  ExpressionOperand operand = ExpressionOperand::kStack;
  bool negated = false;  // the operand is negated (unary minus) when fetched
  uint8_t count = 0;
  uint16_t offset = 0;
  Number value{};
};

// How a compiled form is run, decided once when it is made: one of the short forms the
// commonest expressions take, or the steps in order over the value stack.
enum class ExpressionShape : uint8_t {
  kSteps,     // the steps over the value stack (also every form with target subscripts)
  kConstant,  // one constant, not negated: the value is steps[0].value; reads and writes nothing
  // A push and operations of singles, each with a single operand (a constant or a variable at
  // an offset below FFFDh, maybe negated); a comparison only as the last step. An assignment's
  // target lies below FFF9h.
  kSingles,
  // The same with one operation, an add, a multiply or a comparison (K+1, K<1000), whose
  // result an assignment stores without conversion.
  kSinglesPair,
  // The next three read their variables, and store an assignment's value, at offsets below
  // FFF9h.
  kOperand,    // one push
  kOperation,  // a push and one binary operation with an operand of its own
  kFunction,   // a push and a function of it
  // The same where the push is a single (a constant or a variable, maybe negated) and the
  // function one of the float functions, whose result a single target stores as it is.
  kSingleFunction,
  // A push of a single (as above) raised to a power by an integer or single operand of its own,
  // not negated, stored, if at all, into a single (A=K^2).
  kSinglePower,
  // An element of a one-dimensional array by one operand (a push, its conversion to integer,
  // the element), maybe followed by one operation with an operand of its own. The operands lie
  // below FFF9h, the array's fields below FFF1h.
  kElementRead,
  // An assignment to a one-dimensional element whose subscript and value are one operand each:
  // the steps are the subscript's push, its conversion to integer and the value's push. The
  // operands lie below FFF9h, the array's fields below FFF1h.
  kElementStore,
  // The same two forms run without a call: the subscript not negated and no double; for a read
  // an element of singles and an add or comparison of singles after it, if any (F(I)=0); for a
  // store operands not negated and a value of the element's type or an integer into a single.
  kQuickElementRead,
  kQuickElementStore,
};

struct CompiledExpression {
  static constexpr int kMaxSteps = 48;
  static constexpr int kMaxDepth = 16;  // values on the stack at once
  static constexpr int kNameBufferBytes = 20;
  static constexpr int kMaxStringArguments = StringFunctionPlan::kMaxCopies;

  uint16_t end = 0;         // the TextPointer after the expression and its trailing blanks
  uint16_t stack_need = 0;  // bytes of machine stack the evaluation may check for, at most
  uint8_t step_count = 0;
  ExpressionShape shape = ExpressionShape::kSteps;
  // The name buffer as the lookups leave it: its first `name_bytes` bytes are written.
  uint8_t name_bytes = 0;
  bool any_lookup = false;   // the lookup-mode byte is set to read
  bool any_element = false;  // the arrays-used flag is set and the subscript count written
  // The lookup-mode byte the run leaves (read after any lookup, else create for an
  // assignment), when `sets_lookup_mode`.
  bool sets_lookup_mode = false;
  uint8_t lookup_mode = 0;
  uint16_t subscript_count = 0;
  uint8_t name_image[kNameBufferBytes + 4] = {};  // padded to whole words of 8
  bool subscript_lookup = false;                  // a variable is read inside a subscript
  uint8_t max_depth = 0;                          // values on the stack at once, at most
  // An assignment (LET) to a numeric variable: the value, converted to the variable's type, is
  // stored at `target` of the variable segment, or, with `target_dimensions` subscripts (the
  // values under the value on the stack), into the element of the array whose value fields
  // start at `target`. The assignment's lookup of its variable comes first in the name buffer
  // and sets the lookup mode to create.
  bool assignment = false;
  TypeCode target_type = TypeCode::kInteger;
  uint16_t target = 0;
  uint8_t target_dimensions = 0;
  ExpressionStep steps[kMaxSteps];
  // String functions among the steps: their copies into the temporary area are made with the
  // lookup bytes. Never together with an array element read (its block may lie anywhere).
  bool string_steps = false;
  uint8_t string_argument_count = 0;
  StringArgument string_arguments[kMaxStringArguments];
};

// A type byte of 2, 4 or 8: the only ones the compiled form reads or stores.
bool IsNumericType(uint8_t type);

// Compiles the expression at `position` (the TextPointer of an evaluation); false when it is
// not one this form covers. Reads the text and the variable segment, writes nothing.
bool CompileExpression(Interpreter& interpreter, uint16_t position, CompiledExpression& compiled);

// The type of the result of a compiled expression that gave up.
constexpr TypeCode kNotRun = static_cast<TypeCode>(0);

// Runs `compiled` against the current variables: the value when every step succeeded; a
// result of type kNotRun, with nothing written, when any step would fail, so that the
// evaluator runs the expression itself and meets the failure where it belongs. With
// `write_lookups` the lookup bytes (and an assignment's value) are written on success. The
// value comes back in registers: a number stored in parts and read back whole would stall.
Number RunCompiledExpression(Interpreter& interpreter, const CompiledExpression& compiled,
                             bool write_lookups);

// RunCompiledExpression for a form whose stack check is met, with the variable segment whole in
// the image and its bytes at `variables`.
Number RunCompiledIn(Interpreter& interpreter, uint8_t* variables,
                     const CompiledExpression& compiled, bool write_lookups);

// RunCompiledIn for a kQuickElementStore, kQuickElementRead or kSingles form with its lookups
// written: the evaluator's entries for its commonest forms, past the shape switch.
Number RunQuickElementStoreIn(Memory& memory, uint8_t* variables,
                              const CompiledExpression& compiled);
Number RunQuickElementReadIn(Memory& memory, uint8_t* variables,
                             const CompiledExpression& compiled);
Number RunSinglesIn(uint8_t* variables, const CompiledExpression& compiled);

// Compiles the numeric variable or array element whose name is at `position` as a read of it
// (outside any evaluation: the target of an assignment); false as CompileExpression.
bool CompileVariable(Interpreter& interpreter, uint16_t position, CompiledExpression& compiled);

// The assignment of `expression` to `target` (compiled by CompileVariable); false when the
// two do not fit in one compiled form.
bool JoinAssignment(const CompiledExpression& target, const CompiledExpression& expression,
                    CompiledExpression& assignment);

}  // namespace basic
