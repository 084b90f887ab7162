// Expression evaluator: the value registers and the precedence climb over tokenized text at
// the TextPointer, with its entries for every kind of result a statement asks for.
#pragma once

#include <cstdint>

#include "core/expression_accelerator.h"
#include "eval/registers.h"
#include "numeric/number.h"
#include "numeric/random.h"

namespace basic {

class Interpreter;
struct VariableRef;

class Evaluator {
 public:
  explicit Evaluator(Interpreter& interpreter);

  // Entries. Each reads one expression at the TextPointer, leaves it after the expression with
  // blanks skipped, and raises its error code on failure. A string result is described by
  // string_result() and lies in released temporary space: use it before the next evaluation.

  // Any value; returns its TypeCode (kString: the value is in string_result()).
  TypeCode EvaluateAny();
  // A string; a number is error 13.
  const StringResult& EvaluateString();
  // A number of its own type (also left in the Accumulator); a string is error 13.
  Number EvaluateNumber();
  // The truth of a condition (IF, WHILE): a number of any type, true when it is not zero; a
  // string is error 13. The same as EvaluateNumber tested for zero, without the number.
  bool EvaluateCondition() {
    if (accelerator_ != nullptr) return accelerator_->EvaluateCondition();
    return ConditionOf(EvaluateInText());
  }
  // A number converted to integer (halves away from zero; error 6 outside -32768..32767).
  int16_t EvaluateInteger();
  // A number converted to single or double precision.
  Single EvaluateSingle();
  Double EvaluateDouble();
  // A number by the UnsignedWord rule (-32768..65535, error 6 outside): addresses, segments.
  uint16_t EvaluateWord();
  // An integer 0..255, else error 5.
  uint8_t EvaluateByte();
  // "," (error 2 when missing), then EvaluateByte.
  uint8_t EvaluateCommaByte();

  // The string-operand level for string functions: one concatenation copied to the temporary
  // top, which stays advanced past it (the caller releases it). Returns the length; the
  // string_result() describes it. Error 13 for a numeric operand, 15 above 255 characters.
  uint8_t EvaluateConcatenation();

  // The acceleration's seam: while installed, the entries hand it every expression and the
  // operand level every numeric operand; nullptr (the acceleration switched off or not built),
  // they read every expression and operand themselves.
  void set_accelerator(ExpressionAccelerator* accelerator) { accelerator_ = accelerator; }
  ExpressionAccelerator* accelerator() const { return accelerator_; }

  // The plain evaluation, read from the text by the grammar alone: its unwind point (the stack
  // charge), its level-7 count and the temporary top it releases back to. The accelerator's
  // way back to the text.
  TypeCode EvaluateInText();
  // EvaluateConcatenation read from the text.
  uint8_t ConcatenateInText();
  // The truth of a value just evaluated, as EvaluateCondition gives it.
  bool ConditionOf(TypeCode type);

  // The statement loop's recovery after an error or a stop: forgets every partial evaluation
  // and releases the temporary strings.
  void Recover();

  Accumulator& accumulator() { return accumulator_; }
  StringResult& string_result() { return string_result_; }
  Interpreter& interpreter() { return interpreter_; }
  // The RND sequence (RANDOMIZE moves it); it lasts for the whole run.
  RandomSeed& random_seed() { return random_seed_; }

 private:
  // One evaluation: through the accelerator when one is installed, else read from the text.
  TypeCode Evaluate();
  // The precedence levels, each leaving its value in the Accumulator. The binary levels in one
  // precedence climb: consumes every operator of level `min_level`
  // or tighter (1-5 logical, 7 relations, 8-11 arithmetic) in the order the nested levels
  // would. Below level 8 the first operand is a logical operand (NOT or a relational start).
  void Climb(int min_level);
  // NOT with its prefix signs, or the start of a relational level; returns the tightest
  // operator level that may still follow, or 0 after a bare string.
  int ParseLogicalOperand();
  void ParsePower();
  void ParseSignedOperand();
  void ParseOperand();
  void ParseNumericFunction(uint8_t token);
  // A relational operator at the TextPointer (consumed): bit 0 less, bit 1 equal, bit 2
  // greater; 0 when none follows.
  uint8_t ReadRelation();
  // Whether the operand at the TextPointer (past prefix signs) is a string.
  bool StringOperandAhead() const;
  // One string operand copied to the temporary top, which is advanced past it.
  uint8_t ParseStringOperand();
  void CompareStrings(uint8_t relation);
  // Pushes the Accumulator and evaluates the right operand with `parse`; returns the left
  // operand, popped again.
  template <typename Parse>
  Number RightOperand(Parse parse);

  Interpreter& interpreter_;
  Accumulator accumulator_;
  StringResult string_result_;
  RandomSeed random_seed_;
  // Level-7 entries of the running evaluation; a bare string result is accepted only from
  // the first one (NOT counts as one, since NOT of a string is a type error).
  uint16_t relational_count_ = 0;
  ExpressionAccelerator* accelerator_ = nullptr;
};

}  // namespace basic
