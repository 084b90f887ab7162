// Expression evaluator: the value registers and the precedence climb over tokenized text at
// the TextPointer, with its entries for every kind of result a statement asks for.
#pragma once

#include <cstdint>

#include "accel/concatenation_cache.h"
#include "accel/expression_cache.h"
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
  bool EvaluateCondition();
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

  // A subscript that is one integer constant or one remembered simple numeric variable,
  // followed by "," or ")": evaluated as EvaluateInteger would (the same stack check, lookup
  // mode and result) without touching the name buffer; returns false, having read nothing,
  // for any other subscript.
  bool EvaluateSimpleSubscript(int16_t& value);

  // The string-operand level for string functions: one concatenation copied to the temporary
  // top, which stays advanced past it (the caller releases it). Returns the length; the
  // string_result() describes it. Error 13 for a numeric operand, 15 above 255 characters.
  uint8_t EvaluateConcatenation();

  // LET with its variable name at the TextPointer (after blanks, which are skipped): runs the
  // compiled assignment remembered for it, and then the TextPointer stands after the
  // expression; false, with nothing done but the blanks skipped, when there is none or it
  // gives the statement back.
  bool RunCompiledAssignment();
  // The same with the name at `name`, the TextPointer, no blank before it (the statement loop's
  // assignments).
  bool RunCompiledAssignmentAt(uint16_t name);
  // After LET has run in full from `name`, its variable `target` read up to `after_target` and
  // its expression from `expression`: remembers the compiled assignment when the expression
  // has a compiled form and the variable one that finds the value just stored.
  void LearnAssignment(uint16_t name, uint16_t after_target, uint16_t expression,
                       const VariableRef& target, uint32_t generation);

  // Whether compiled forms of program expressions are made and used, and operands and
  // subscripts taken directly (the default; the acceleration's switch). Off, every expression
  // is read from the text by the grammar alone.
  void set_compiling(bool on) { compiling_ = on; }
  // Forgets every compiled form (when the write generation comes round again).
  void ForgetCompiledForms();

  // The statement loop's recovery after an error or a stop: forgets every partial evaluation
  // and releases the temporary strings.
  void Recover();

  Accumulator& accumulator() { return accumulator_; }
  StringResult& string_result() { return string_result_; }
  Interpreter& interpreter() { return interpreter_; }
  // The RND sequence (RANDOMIZE moves it); it lasts for the whole run.
  RandomSeed& random_seed() { return random_seed_; }

 private:
  // One evaluation: through the expression's compiled form when it has one, else read from the
  // text (and compiled for the next time when it is a program expression the form covers).
  TypeCode Evaluate();
  // Evaluate through a compiled form that holds under the current generation.
  TypeCode EvaluateReady(const CompiledExpression& compiled);
  // Evaluate for an expression without a numeric compiled form: through its string form, or
  // read from the text and noted (`known`: it was met before under this generation) or
  // learned.
  TypeCode EvaluateUnknown(uint16_t start, uint32_t generation, bool known);
  // Evaluate through a compiled form that cannot run over the segment in the image (or whose
  // stack check fails), and from the text when the form gives up.
  TypeCode EvaluateCompiledForm(const CompiledExpression& compiled);
  // RunCompiledAssignment the same way.
  bool RunCompiledForm(const CompiledExpression& compiled);
  // The variable segment's bytes when `compiled` may run over them (its stack check met, the
  // segment whole in the image); null otherwise.
  uint8_t* RunnableSegment(const CompiledExpression& compiled);
  // The bytes of `segment` in the image (null when it is not whole there), kept for the next
  // RunnableSegment.
  uint8_t* SeeSegment(uint16_t segment);
  // Whether the variable segment lies where compiled forms may rely on it (see the .cpp).
  bool CompilableLayout() const;
  // One evaluation read from the text: its unwind point (the stack charge), its level-7 count
  // and the temporary top it releases back to.
  TypeCode EvaluateInText();
  // Compiles the expression just evaluated from `start` into `slot`, keeping the compiled form
  // only when it gives the same value and end as the evaluation did.
  void Learn(ExpressionCache::Slot& slot, uint16_t start, uint32_t generation);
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
  // An integer constant or a remembered simple variable at the TextPointer (blanks skipped),
  // read as ParseOperand would; false, with nothing read, for any other operand.
  bool ParseDirectOperand();
  void ParseNumericFunction(uint8_t token);
  // A relational operator at the TextPointer (consumed): bit 0 less, bit 1 equal, bit 2
  // greater; 0 when none follows.
  uint8_t ReadRelation();
  // Whether the operand at the TextPointer (past prefix signs) is a string.
  bool StringOperandAhead() const;
  // A string LET with its variable name at `name` through its compiled form; false, with
  // nothing done, when there is none or it gives up. Raises what storing the string raises.
  bool RunCompiledStringAssignment(uint16_t name, uint32_t generation, uint16_t segment);
  // After a string LET ran in full: remembers it when its expression has a compiled form.
  void LearnStringAssignment(uint16_t name, uint16_t expression, const VariableRef& target,
                             uint32_t generation, uint16_t segment);
  // EvaluateConcatenation read from the text.
  uint8_t ConcatenateInText();
  // The string expression at `start` through its compiled form in `cache` (evaluations or bare
  // concatenations): false, with nothing done, when it has none or the form gives up.
  bool RunCompiledString(ConcatenationCache& cache, uint16_t start, uint32_t generation,
                         uint16_t segment);
  // After the string expression at `start` was read from the text, its result in the
  // StringResult and the TextPointer after it: compiles it into `cache`, keeping the compiled
  // form only when, run from the temporary top `top`, it finds the same string and end.
  void LearnString(ConcatenationCache& cache, uint16_t start, bool evaluation, uint32_t generation,
                   uint16_t segment, uint16_t top);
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
  ExpressionCache compiled_;
  ConcatenationCache string_evaluations_;
  ConcatenationCache concatenations_;
  ConcatenationCache string_assignments_;
  // What a compiled string assignment's runner found, read at once after it returns: kept
  // here so that no run pays for setting up a fresh one.
  ConcatenationResult assignment_result_;
  bool compiling_ = true;
  // The variable segment RunnableSegment last met and its bytes in the image: a function of
  // the segment alone, since the image never moves. No segment is met before the first.
  uint32_t segment_seen_ = 0x10000;
  uint8_t* segment_bytes_ = nullptr;
};

}  // namespace basic
