// A string concatenation of the program text in compiled form: its literals, simple string
// variables and the string functions CHR$, STR$, LEFT$, RIGHT$ and MID$ whose numeric
// arguments have compiled forms. Running one makes the writes the evaluator makes (the copies
// into the temporary area, the temporary top, the name buffer and lookup mode) or gives up
// before writing anything, so that the evaluator reads the text itself.
#pragma once

#include <cstdint>

#include "accel/compiled_expression.h"
#include "eval/registers.h"
#include "numeric/number.h"

namespace basic {

class ExpressionCache;
class Interpreter;

enum class ConcatenationOp : uint8_t {
  kLiteral,     // `length` bytes of the program text from `at`
  kVariable,    // the string whose descriptor lies at `at` of the variable segment
  kCharacter,   // CHR$ of the byte argument `at`
  kNumberText,  // STR$ of the number argument `at`
  kOpenSlot,    // LEFT$, RIGHT$ or MID$ begins: its output slot, then its string argument
  kLeft,        // the innermost open slot ends: LEFT$ with its count argument `at`
  kRight,       // the same for RIGHT$
  kMid,         // MID$ with its start argument `at` and, when `length` is 1, its count `count`
};

struct ConcatenationStep {
  ConcatenationOp op = ConcatenationOp::kLiteral;
  uint8_t length = 0;
  uint16_t at = 0;
  uint16_t count = 0;
};

// A numeric argument, in the order the evaluator reads them: a constant or a simple numeric
// variable is taken straight, any other expression through its compiled form.
struct ConcatenationArgument {
  enum class Kind : uint8_t {
    kConstant,    // `value`
    kVariable,    // the value of type `value.type` at `at` of the variable segment
    kExpression,  // the compiled expression at text position `at`
  };
  Kind kind = Kind::kConstant;
  uint16_t at = 0;
  Number value{};
};

// The argument of the CHR$ in a string variable followed by a CHR$, in the way it is taken
// (the checks that depend on the text alone made when it was compiled).
struct CharacterSource {
  enum class Kind : uint8_t {
    kNone,             // the concatenation is not a variable and a CHR$ of these arguments
    kConstant,         // the character `code`
    kVariable,         // the numeric variable of type `type` at `at` of the variable segment
    kSinglesAdd,       // `left` + `right`, both singles, as the compiled singles pair adds them
    kSinglesMultiply,  // the same for `left` * `right`
    // `addend` + the single `right` (a variable): the singles add of a whole-number constant,
    // taken as a whole-number sum when the variable holds a whole number, else as kSinglesAdd.
    kWholeAdd,
  };
  Kind kind = Kind::kNone;
  uint8_t code = 0;
  TypeCode type = TypeCode::kInteger;
  uint16_t at = 0;
  int16_t addend = 0;
  ExpressionStep left;
  ExpressionStep right;
};

// The whole number a single holds when it is one of magnitude below 256 (zero of either sign
// included); false for a fraction or anything larger. Such singles and their sums, as long as
// these stay below 2^24, are exact, so their singles add gives the whole-number sum.
[[gnu::always_inline]] inline bool SmallWholeNumber(Single value, int16_t& whole) {
  const uint8_t exponent = value.exponent();
  if (exponent == 0) {
    whole = 0;
    return true;
  }
  // 81h..88h: magnitudes 1..255, whose 24-bit mantissa keeps 23 - above fraction bits at its
  // low end; shifted to the top of the word, nothing else is left of them.
  const uint32_t above = exponent - 0x81u;
  if (above > 7) return false;
  const uint32_t mantissa = value.mantissa();
  if ((mantissa << (above + 9)) != 0) return false;
  const int16_t magnitude = static_cast<int16_t>(mantissa >> (23 - above));
  whole = value.negative() ? static_cast<int16_t>(-magnitude) : magnitude;
  return true;
}

struct CompiledConcatenation {
  static constexpr int kMaxSteps = 16;
  static constexpr int kMaxSlots = 4;        // substring functions open at once
  static constexpr int kMaxNumberTexts = 2;  // STR$ operands
  static constexpr int kMaxArguments = 8;
  static constexpr int kNameBufferBytes = 20;

  // A whole evaluation (its stack frame, no relation after the string, the temporary top put
  // back at the end) rather than a bare concatenation (the top stays past the result).
  bool evaluation = false;
  uint16_t end = 0;         // the TextPointer after it, blanks skipped
  uint16_t stack_need = 0;  // bytes of machine stack the evaluator would check for, at most
  uint8_t step_count = 0;
  // Only literals, variables and CHR$: every operand reserves just its own length, so the
  // room for the whole string is the only reservation to check.
  bool flat = false;
  // The name buffer as the lookups leave it: its first `name_bytes` bytes are written, and with
  // `any_lookup` the lookup-mode byte is set to `lookup_mode`.
  uint8_t name_bytes = 0;
  bool any_lookup = false;
  uint8_t lookup_mode = 0;
  uint8_t name_image[kNameBufferBytes] = {};
  // A string assignment (LET) of the evaluation to the simple variable whose descriptor lies at
  // `target`: its lookup comes first in the name buffer and sets the lookup mode to create.
  bool assignment = false;
  uint16_t target = 0;
  // A flat concatenation of a simple string variable (its descriptor at `steps[0].at`, at most
  // FFFCh) and a CHR$ of `character`.
  CharacterSource character;
  // The assignment of such a concatenation to a variable whose descriptor lies whole below the
  // segment's end: RunCharacterAppend runs it.
  bool appends_character = false;
  uint8_t argument_count = 0;
  ConcatenationStep steps[kMaxSteps];
  ConcatenationArgument arguments[kMaxArguments];
};

// Compiles the string expression at `position` (an evaluation's TextPointer, or a bare
// concatenation's); false when it is not one this form covers or a numeric argument has no
// compiled form in `numeric` now. Reads the text and the variable segment, writes nothing.
bool CompileConcatenation(Interpreter& interpreter, ExpressionCache& numeric, uint16_t position,
                          bool evaluation, CompiledConcatenation& compiled);

// The assignment of the evaluation `expression` to the simple string variable named at `name`
// (its descriptor at `target`); false when they do not fit in one compiled form.
bool JoinStringAssignment(Interpreter& interpreter, uint16_t name, uint16_t target,
                          const CompiledConcatenation& expression,
                          CompiledConcatenation& assignment);

// What running a compiled concatenation found: the string and the accumulator the numeric
// arguments leave (when there are any).
struct ConcatenationResult {
  StringResult string;
  bool any_number = false;
  Number last_number{};
};

// Runs `compiled` from the current temporary top. True, with the writes made, when every step
// succeeds; false, with nothing written, when any step would fail or would need the string
// space compacted.
bool RunCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                              const CompiledConcatenation& compiled, ConcatenationResult& result);
// How a string assignment through its compiled form went.
enum class AssignmentRun : uint8_t {
  kGaveUp,     // nothing written: the statement is read from the text
  kStored,     // the string is in the variable
  kDidNotFit,  // the concatenation's writes made, the variable emptied: error 7 is due
};

// Runs `compiled`, a flat concatenation assigned to a simple string variable (`flat` and
// `assignment` set), whole: the concatenation's writes as RunCompiledConcatenation makes them,
// then the string stored into the variable as StringSpace::TryAssignString stores it.
AssignmentRun RunFlatStringAssignment(Interpreter& interpreter, ExpressionCache& numeric,
                                      const CompiledConcatenation& compiled,
                                      ConcatenationResult& result);
// The character CHR$ gives for the constant `value`; false where CHR$ would fail.
bool ConstantCharacter(Number value, uint8_t& code);
// RunFlatStringAssignment for a form with `appends_character` set (A$=A$+CHR$(N)): the same
// reads and writes in the same order, with the checks the compiler made left out.
AssignmentRun RunCharacterAppend(Interpreter& interpreter, const CompiledConcatenation& compiled,
                                 ConcatenationResult& result);
// The same from the temporary top `top`, writing nothing: what a run would give (to check a
// form just compiled against the evaluation it was made after).
bool CheckCompiledConcatenation(Interpreter& interpreter, ExpressionCache& numeric,
                                const CompiledConcatenation& compiled, uint16_t top,
                                ConcatenationResult& result);

}  // namespace basic
