// CompiledForms: the compiled forms of the expressions and assignments of the program text,
// with their caches. The evaluator reaches them through its accelerator seam, which also takes
// its direct operands to the remembered lookups; the statement loop and the accelerated LET run
// compiled assignments directly.
#pragma once

#include <cstdint>
#include <memory>

#include "accel/compiled_concatenation.h"
#include "accel/concatenation_cache.h"
#include "accel/expression_cache.h"
#include "accel/remembered_lookups.h"
#include "core/expression_accelerator.h"

namespace basic {

class Evaluator;
namespace form_check {
struct Images;
}
class Interpreter;
struct VariableRef;

class CompiledForms final : public ExpressionAccelerator {
 public:
  CompiledForms(Interpreter& interpreter, RememberedLookups& lookups);
  ~CompiledForms();
  CompiledForms(const CompiledForms&) = delete;
  CompiledForms& operator=(const CompiledForms&) = delete;

  // The evaluator's entries (see ExpressionAccelerator): through the expression's compiled form
  // when it has one, else read from the text and compiled for the next time when it is a
  // program expression the forms cover.
  TypeCode Evaluate() override;
  bool EvaluateCondition() override;
  uint8_t EvaluateConcatenation() override;
  bool ReadOperand() override { return lookups_.ReadOperand(); }

  // LET with its variable name at the TextPointer (after blanks, which are skipped): runs the
  // compiled assignment remembered for it, and then the TextPointer stands after the
  // expression; false, with nothing done but the blanks skipped, when there is none, it gives
  // the statement back or the forms are switched off.
  bool RunCompiledAssignment();
  // The same with the name at `name`, the TextPointer, no blank before it (the statement loop's
  // assignments).
  bool RunCompiledAssignmentAt(uint16_t name);
  // After LET has run in full from `name`, its variable `target` read up to `after_target` and
  // its expression from `expression`: remembers the compiled assignment when the expression
  // has a compiled form and the variable one that finds the value just stored.
  void LearnAssignment(uint16_t name, uint16_t after_target, uint16_t expression,
                       const VariableRef& target, uint32_t generation);

  // Whether compiled forms are made and run (the acceleration's switch).
  void set_enabled(bool on) { enabled_ = on; }
  // Forgets every compiled form (when the write generation comes round again).
  void Forget();

 private:
  // The entries themselves; in a checking build (BASIC_ACCEL_CHECK) the public ones compare
  // each run of these with the plain path, otherwise they are these.
  TypeCode EvaluateCompiled();
  bool EvaluateConditionCompiled();
  uint8_t ConcatenateCompiled();
  bool RunAssignmentAt(uint16_t name);
  // Notes that a compiled form gave the result of the outermost entry under way (the checking
  // build counts them; a form nested in an expression read from the text does not count).
  void Ran() {
    if constexpr (BASIC_ACCEL_CHECK) forms_run_ += checking_ == 1 ? 1 : 0;
  }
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
  // Compiles the expression just evaluated from `start` into `slot`, keeping the compiled form
  // only when it gives the same value and end as the evaluation did.
  void Learn(ExpressionCache::Slot& slot, uint16_t start, uint32_t generation);

  // A string LET with its variable name at `name` through its compiled form; false, with
  // nothing done, when there is none or it gives up. Raises what storing the string raises.
  bool RunCompiledStringAssignment(uint16_t name, uint32_t generation, uint16_t segment);
  // After a string LET ran in full: remembers it when its expression has a compiled form.
  void LearnStringAssignment(uint16_t name, uint16_t expression, const VariableRef& target,
                             uint32_t generation, uint16_t segment);
  // The string expression at `start` through its compiled form in `cache` (evaluations or bare
  // concatenations): false, with nothing done, when it has none or the form gives up.
  bool RunCompiledString(ConcatenationCache& cache, uint16_t start, uint32_t generation,
                         uint16_t segment);
  // After the string expression at `start` was read from the text, its result in the
  // StringResult and the TextPointer after it: compiles it into `cache`, keeping the compiled
  // form only when, run from the temporary top `top`, it finds the same string and end.
  void LearnString(ConcatenationCache& cache, uint16_t start, bool evaluation, uint32_t generation,
                   uint16_t segment, uint16_t top);

  Interpreter& interpreter_;
  Evaluator& evaluator_;
  RememberedLookups& lookups_;

  ExpressionCache compiled_;
  ConcatenationCache string_evaluations_;
  ConcatenationCache concatenations_;
  ConcatenationCache string_assignments_;
  // What a compiled string assignment's runner found, read at once after it returns: kept
  // here so that no run pays for setting up a fresh one.
  ConcatenationResult assignment_result_;
  bool enabled_ = true;
  // The checking build's count of entries under way and of compiled forms run (form_check.h).
  int checking_ = 0;
  uint64_t forms_run_ = 0;
  std::unique_ptr<form_check::Images> check_images_;
  // The variable segment RunnableSegment last met and its bytes in the image: a function of
  // the segment alone, since the image never moves. No segment is met before the first.
  uint32_t segment_seen_ = 0x10000;
  uint8_t* segment_bytes_ = nullptr;
};

}  // namespace basic
