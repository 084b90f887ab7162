// The numeric functions of strings (LEN, ASC, VAL, INSTR) as steps of compiled numeric
// expressions, their string operands literals or simple string variables. A run finds each
// function's value without writing and notes the copies the evaluator makes into the temporary
// area; the copies are made, in their order, only when the whole expression has succeeded.
#pragma once

#include <cstdint>

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

class Interpreter;
struct CompiledExpression;
struct ExpressionStep;

// A string operand of a compiled string function.
struct StringArgument {
  enum class Kind : uint8_t {
    kLiteral,   // `length` bytes of the program text from `at`
    kVariable,  // the string whose descriptor lies at `at` of the variable segment
  };
  Kind kind = Kind::kLiteral;
  uint8_t length = 0;
  uint16_t at = 0;
};

// The functions taken as compiled steps.
bool IsCompiledStringFunction(uint8_t function);

// VAL of the text of STR$ of a small whole number, the usual case: blanks, then one to four
// digits and the end. The integer ScanNumber reads there, or false for any other text.
inline bool ScanShortWhole(const uint8_t* text, uint8_t length, Number& value) {
  uint8_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  if (i == length || length - i > 4) return false;
  int16_t whole = 0;
  for (; i < length; ++i) {
    const uint8_t digit = static_cast<uint8_t>(text[i] - '0');
    if (digit > 9) return false;
    whole = static_cast<int16_t>(whole * 10 + digit);
  }
  value = Number::Of(whole);
  return true;
}

// A string concatenation demands 52 bytes of stack to spare, as the evaluator checks them.
constexpr uint16_t kStringOperandCheck = 52;

// What a run of the string steps of one expression found: the temporary area's bounds and the
// copies into it, in the evaluator's order. Left uninitialised until BeginStringFunctions.
struct StringFunctionPlan {
  static constexpr int kMaxCopies = 8;
  struct Copy {
    uint32_t from;  // linear address of the source
    uint16_t to;    // offset in the variable segment
    uint8_t length;
  };
  const uint8_t* image;  // the whole emulated memory
  uint8_t* variables;    // the variable segment, whole in the image
  uint16_t segment;
  uint16_t text_segment;
  uint16_t top;  // the temporary top as the expression begins
  uint16_t limit;
  uint16_t variable_end;
  int copy_count;
  Copy copies[kMaxCopies];
};

// Prepares a run: false, to give up, for a layout the evaluator alone handles (a variable
// segment that wraps or lies over the program text, a poked temporary top).
bool BeginStringFunctions(Interpreter& interpreter, StringFunctionPlan& plan);

// The value of the string function of `step` (its start argument, for INSTR, in `start` when
// the step's operand is the stack); false when the evaluator would raise, need the string space
// compacted, or copy over a source. The failures of the number scan of VAL and of INSTR's start
// are noted through `fail`.
bool RunStringFunction(StringFunctionPlan& plan, const CompiledExpression& compiled,
                       const ExpressionStep& step, Number start, Number& result, NoteFailure fail);

// Makes the noted copies, as the evaluator's string operands make them (each lies in the image
// and clear of its source, as the run checked, so one block copy is the byte loop's result).
void PerformStringCopies(const StringFunctionPlan& plan);

}  // namespace basic
