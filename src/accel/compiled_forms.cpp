// The compiled forms of the program's expressions and assignments: made the second time an
// expression is met, checked against the evaluation they were made from, and run from then on
// instead of reading the text, while memory's write generation stays the same.
#include "accel/compiled_forms.h"

#include "accel/compiled_concatenation.h"
#include "accel/compiled_expression.h"
#include "accel/compiled_singles.h"
#include "accel/form_check.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "platform/memory_map.h"
#include "statements/assignment.h"

namespace basic {

CompiledForms::CompiledForms(Interpreter& interpreter, RememberedLookups& lookups)
    : interpreter_(interpreter), evaluator_(interpreter.evaluator()), lookups_(lookups) {
#if BASIC_ACCEL_CHECK
  check_images_ = std::make_unique<form_check::Images>();
#endif
}

CompiledForms::~CompiledForms() = default;

void CompiledForms::Forget() {
  compiled_.Forget();
  string_evaluations_.Forget();
  concatenations_.Forget();
  string_assignments_.Forget();
}

[[gnu::always_inline]] inline TypeCode CompiledForms::EvaluateCompiled() {
  TextScanner& text = interpreter_.text();
  const uint16_t start = text.position();
  const uint32_t generation = interpreter_.memory().generation();
  ExpressionCache::Slot& slot = compiled_.SlotFor(start);
  // A slot of the same position made for a LET (never an expression start in text the
  // tokenizer makes, but any byte can be poked or fuzzed) is not taken for an expression.
  if (slot.Ready(start, generation) && !slot.expression.assignment) [[likely]] {
    return EvaluateReady(slot.expression);
  }
  const bool known = slot.Holds(start, generation) && !slot.expression.assignment;
  return EvaluateUnknown(start, generation, known);
}

[[gnu::always_inline]] inline TypeCode CompiledForms::EvaluateReady(
    const CompiledExpression& compiled) {
  TextScanner& text = interpreter_.text();
  // A constant reads nothing and writes nothing: only its evaluation's stack check remains.
  if (compiled.shape == ExpressionShape::kConstant &&
      interpreter_.stack().pointer() >= memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    evaluator_.accumulator().Set(compiled.steps[0].value);
    text.set_position(compiled.end);
    Ran();
    return compiled.steps[0].value.type;
  }
  if (uint8_t* const variables = RunnableSegment(compiled)) [[likely]] {
    // A singles pair runs here, a quick element read straight through its runner; every
    // other form through the shape switch.
    const ExpressionShape shape = compiled.shape;
    const Number value = shape == ExpressionShape::kSinglesPair
                             ? RunSinglesPair(variables, compiled, true)
                         : shape == ExpressionShape::kQuickElementRead
                             ? RunQuickElementReadIn(interpreter_.memory(), variables, compiled)
                             : RunCompiledIn(interpreter_, variables, compiled, true);
    if (value.type == kNotRun) return evaluator_.EvaluateInText();
    evaluator_.accumulator().Set(value);
    text.set_position(compiled.end);
    Ran();
    return value.type;
  }
  return EvaluateCompiledForm(compiled);
}

[[gnu::noinline]] TypeCode CompiledForms::EvaluateCompiledForm(const CompiledExpression& compiled) {
  const Number value = RunCompiledExpression(interpreter_, compiled, true);
  if (value.type == kNotRun) return evaluator_.EvaluateInText();
  evaluator_.accumulator().Set(value);
  interpreter_.text().set_position(compiled.end);
  Ran();
  return value.type;
}

[[gnu::noinline]] TypeCode CompiledForms::EvaluateUnknown(uint16_t start, uint32_t generation,
                                                          bool known) {
  const uint16_t segment = interpreter_.work_area().VariableSegment();
  // A string expression is never learned as a numeric one: it has its own compiled form.
  if (RunCompiledString(string_evaluations_, start, generation, segment)) return TypeCode::kString;
  if (known && !compiled_.SlotFor(start).met_once)
    return evaluator_.EvaluateInText();  // not covered
  const uint16_t temporary_top = interpreter_.strings().TemporaryTop();
  const TypeCode type = evaluator_.EvaluateInText();
  // Only program text is compiled: the direct line is rewritten by every typed line.
  const WorkArea& work_area = interpreter_.work_area();
  if (start < work_area.TextStart() || start >= work_area.TextEnd() ||
      interpreter_.memory().generation() != generation || !CompilableLayout()) {
    return type;
  }
  ExpressionCache::Slot& noted = compiled_.SlotFor(start);
  if (!known) {
    noted.generation = generation;
    noted.position = start;
    noted.compiled = false;
    noted.met_once = true;
    noted.expression.assignment = false;
    return type;
  }
  noted.met_once = false;
  if (type != TypeCode::kString) {
    Learn(noted, start, generation);
  } else {
    LearnString(string_evaluations_, start, true, generation, segment, temporary_top);
  }
  return type;
}

// The variable segment lies whole in the image above the program text, as it is placed: a
// segment poked to wrap or to overlap the text would let variable stores change the text
// behind the compiled forms' back, so nothing is compiled then.
bool CompiledForms::CompilableLayout() const {
  const WorkArea& work_area = interpreter_.work_area();
  const uint16_t segment = work_area.VariableSegment();
  const uint32_t text_end = Memory::Linear(work_area.segment(), 0) + work_area.TextEnd();
  return interpreter_.memory().SegmentBase(segment) != nullptr &&
         uint32_t{segment} * 16 >= text_end;
}

// Out of line, as EvaluateUnknown: the numeric paths that fall through to them stay lean.
[[gnu::noinline]] bool CompiledForms::RunCompiledStringAssignment(uint16_t name,
                                                                  uint32_t generation,
                                                                  uint16_t segment) {
  const ConcatenationCache::Slot& slot = string_assignments_.SlotFor(name);
  if (!slot.Holds(name, generation, segment) || !slot.compiled) return false;
  const CompiledConcatenation& form = slot.form;
  ConcatenationResult& result = assignment_result_;
  // A flat concatenation, the usual case, is stored by its runner; the registers then take
  // what the evaluation leaves, before the error when the string did not fit.
  AssignmentRun run = AssignmentRun::kStored;
  if (form.flat) {
    run = form.appends_character ? RunCharacterAppend(interpreter_, form, result)
                                 : RunFlatStringAssignment(interpreter_, compiled_, form, result);
    if (run == AssignmentRun::kGaveUp) return false;
  } else if (!RunCompiledConcatenation(interpreter_, compiled_, form, result)) {
    return false;
  }
  Ran();
  if (result.any_number) evaluator_.accumulator().Set(result.last_number);
  evaluator_.accumulator().SetString();
  evaluator_.string_result() = result.string;
  interpreter_.text().set_position(form.end);
  if (!form.flat) {
    StringSpace& strings = interpreter_.strings();
    strings.AssignString(strings.Descriptor(segment, form.target), evaluator_.string_result());
  } else if (run == AssignmentRun::kDidNotFit) {
    Raise(ErrorCode::kOutOfMemory);
  }
  return true;
}

void CompiledForms::LearnStringAssignment(uint16_t name, uint16_t expression,
                                          const VariableRef& target, uint32_t generation,
                                          uint16_t segment) {
  const ConcatenationCache::Slot& source = string_evaluations_.SlotFor(expression);
  ConcatenationCache::Slot& slot = string_assignments_.SlotFor(name);
  if (!source.Holds(expression, generation, segment) || !source.compiled ||
      target.is_array_element() || slot.Holds(name, generation, segment)) {
    return;
  }
  slot.generation = generation;
  slot.position = name;
  slot.segment = segment;
  slot.compiled = JoinStringAssignment(interpreter_, name, target.offset, source.form, slot.form);
}

[[gnu::always_inline]] inline bool CompiledForms::RunCompiledString(ConcatenationCache& cache,
                                                                    uint16_t start,
                                                                    uint32_t generation,
                                                                    uint16_t segment) {
  const ConcatenationCache::Slot& slot = cache.SlotFor(start);
  if (!slot.Holds(start, generation, segment) || !slot.compiled) return false;
  ConcatenationResult result;
  if (!RunCompiledConcatenation(interpreter_, compiled_, slot.form, result)) return false;
  if (result.any_number) evaluator_.accumulator().Set(result.last_number);
  if (slot.form.evaluation) evaluator_.accumulator().SetString();
  evaluator_.string_result() = result.string;
  interpreter_.text().set_position(slot.form.end);
  Ran();
  return true;
}

void CompiledForms::LearnString(ConcatenationCache& cache, uint16_t start, bool evaluation,
                                uint32_t generation, uint16_t segment, uint16_t top) {
  ConcatenationCache::Slot& slot = cache.SlotFor(start);
  if (slot.Holds(start, generation, segment)) return;
  slot.generation = generation;
  slot.position = start;
  slot.segment = segment;
  ConcatenationResult result;
  slot.compiled = CompileConcatenation(interpreter_, compiled_, start, evaluation, slot.form) &&
                  slot.form.end == interpreter_.text().position() &&
                  CheckCompiledConcatenation(interpreter_, compiled_, slot.form, top, result) &&
                  result.string.length == evaluator_.string_result().length &&
                  result.string.offset == evaluator_.string_result().offset;
}

void CompiledForms::Learn(ExpressionCache::Slot& slot, uint16_t start, uint32_t generation) {
  slot.generation = generation;
  slot.position = start;
  slot.compiled = CompileExpression(interpreter_, start, slot.expression) &&
                  slot.expression.end == interpreter_.text().position() &&
                  RunCompiledExpression(interpreter_, slot.expression, false) ==
                      evaluator_.accumulator().value();
}

bool CompiledForms::RunCompiledAssignment() {
  TextScanner& text = interpreter_.text();
  text.SkipBlanks();
  return RunCompiledAssignmentAt(text.position());
}

bool CompiledForms::RunAssignmentAt(uint16_t name) {
  TextScanner& text = interpreter_.text();
  if (!enabled_) return false;
  const ExpressionCache::Slot& slot = compiled_.SlotFor(name);
  const uint32_t generation = interpreter_.memory().generation();
  if (!slot.Ready(name, generation) || !slot.expression.assignment) [[unlikely]] {
    return RunCompiledStringAssignment(name, generation,
                                       interpreter_.work_area().VariableSegment());
  }
  const CompiledExpression& compiled = slot.expression;
  uint8_t* const variables = RunnableSegment(compiled);
  if (variables == nullptr) [[unlikely]]
    return RunCompiledForm(compiled);
  // A singles pair, a float function of a single and a power of one run here, a quick element
  // store and a singles chain straight through their runners; every other form through the
  // shape switch.
  const ExpressionShape shape = compiled.shape;
  const Number value =
      shape == ExpressionShape::kSinglesPair ? RunSinglesPair(variables, compiled, true)
      : shape == ExpressionShape::kQuickElementStore
          ? RunQuickElementStoreIn(interpreter_.memory(), variables, compiled)
      : shape == ExpressionShape::kSingles        ? RunSinglesIn(variables, compiled)
      : shape == ExpressionShape::kSingleFunction ? RunSingleFunction(variables, compiled, true)
      : shape == ExpressionShape::kSinglePower
          ? RunSinglePower(variables, compiled, true)
          : RunCompiledIn(interpreter_, variables, compiled, true);
  if (value.type == kNotRun) return false;
  evaluator_.accumulator().Set(value);
  text.set_position(compiled.end);
  Ran();
  return true;
}

// RunCompiledAssignment where the form cannot run over the segment in the image (or its stack
// check fails: it then gives the statement back).
[[gnu::noinline]] bool CompiledForms::RunCompiledForm(const CompiledExpression& compiled) {
  const Number value = RunCompiledExpression(interpreter_, compiled, true);
  if (value.type == kNotRun) return false;
  evaluator_.accumulator().Set(value);
  interpreter_.text().set_position(compiled.end);
  Ran();
  return true;
}

uint8_t* CompiledForms::RunnableSegment(const CompiledExpression& compiled) {
  if (interpreter_.stack().pointer() < memory_map::kStackFloor + uint32_t{compiled.stack_need}) {
    return nullptr;
  }
  const uint16_t segment = interpreter_.work_area().VariableSegment();
  if (segment != segment_seen_) [[unlikely]]
    return SeeSegment(segment);
  return segment_bytes_;
}

[[gnu::noinline]] uint8_t* CompiledForms::SeeSegment(uint16_t segment) {
  segment_seen_ = segment;
  segment_bytes_ = interpreter_.memory().SegmentBase(segment);
  return segment_bytes_;
}

void CompiledForms::LearnAssignment(uint16_t name, uint16_t after_target, uint16_t expression,
                                    const VariableRef& target, uint32_t generation) {
  const WorkArea& work_area = interpreter_.work_area();
  Variables& variables = interpreter_.variables();
  if (!enabled_ || interpreter_.memory().generation() != generation ||
      name < work_area.TextStart() || name >= work_area.TextEnd() || !CompilableLayout()) {
    return;
  }
  if (target.value_type() == TypeCode::kString) {
    LearnStringAssignment(name, expression, target, generation, work_area.VariableSegment());
    return;
  }
  const ExpressionCache::Slot& source = compiled_.SlotFor(expression);
  if (!source.Holds(expression, generation) || !source.compiled) return;
  ExpressionCache::Slot& slot = compiled_.SlotFor(name);
  if (&slot == &source) return;
  // The variable read through its compiled form must end where the lookup did and find the
  // value just stored.
  CompiledExpression variable;
  if (!CompileVariable(interpreter_, name, variable) || variable.end != after_target ||
      RunCompiledExpression(interpreter_, variable, false) != variables.ReadNumber(target)) {
    return;
  }
  slot.generation = generation;
  slot.position = name;
  slot.met_once = false;
  slot.compiled = JoinAssignment(variable, source.expression, slot.expression);
}

// Evaluate with the commonest condition, a comparison of two singles (K<1000), taken whole:
// its truth is known without reading the Accumulator back.
[[gnu::always_inline]] inline bool CompiledForms::EvaluateConditionCompiled() {
  TextScanner& text = interpreter_.text();
  const uint16_t start = text.position();
  const uint32_t generation = interpreter_.memory().generation();
  ExpressionCache::Slot& slot = compiled_.SlotFor(start);
  const CompiledExpression& compiled = slot.expression;
  if (slot.Ready(start, generation) && !compiled.assignment) [[likely]] {
    if (compiled.shape == ExpressionShape::kSinglesPair &&
        compiled.steps[1].op == ExpressionOp::kCompareSingles) {
      if (uint8_t* const variables = RunnableSegment(compiled)) [[likely]] {
        const bool holds = RunSinglesComparison(variables, compiled);
        evaluator_.accumulator().Set(Number::Of(holds ? int16_t{-1} : int16_t{0}));
        text.set_position(compiled.end);
        Ran();
        return holds;
      }
    }
    return evaluator_.ConditionOf(EvaluateReady(compiled));
  }
  return evaluator_.ConditionOf(
      EvaluateUnknown(start, generation, slot.Holds(start, generation) && !compiled.assignment));
}

[[gnu::always_inline]] inline uint8_t CompiledForms::ConcatenateCompiled() {
  const uint16_t start = interpreter_.text().position();
  const uint32_t generation = interpreter_.memory().generation();
  const uint16_t segment = interpreter_.work_area().VariableSegment();
  if (RunCompiledString(concatenations_, start, generation, segment)) {
    return static_cast<uint8_t>(evaluator_.string_result().length);
  }
  const uint16_t temporary_top = interpreter_.strings().TemporaryTop();
  const uint8_t length = evaluator_.ConcatenateInText();
  const WorkArea& work_area = interpreter_.work_area();
  if (start >= work_area.TextStart() && start < work_area.TextEnd() &&
      interpreter_.memory().generation() == generation) {
    LearnString(concatenations_, start, false, generation, segment, temporary_top);
  }
  return length;
}

#if BASIC_ACCEL_CHECK

// The checking build: every entry compared with the plain path (form_check.h).

TypeCode CompiledForms::Evaluate() {
  return form_check::Checked(
      interpreter_, *check_images_, checking_, forms_run_, "expression",
      form_check::StringUse::kWhenString, [&] { return EvaluateCompiled(); },
      [&] { return evaluator_.EvaluateInText(); });
}

bool CompiledForms::EvaluateCondition() {
  return form_check::Checked(
      interpreter_, *check_images_, checking_, forms_run_, "condition",
      form_check::StringUse::kNever, [&] { return EvaluateConditionCompiled(); },
      [&] { return evaluator_.ConditionOf(evaluator_.EvaluateInText()); });
}

uint8_t CompiledForms::EvaluateConcatenation() {
  return form_check::Checked(
      interpreter_, *check_images_, checking_, forms_run_, "concatenation",
      form_check::StringUse::kAlways, [&] { return ConcatenateCompiled(); },
      [&] { return evaluator_.ConcatenateInText(); });
}

// An assignment the compiled forms decline has done nothing; one they ran is the plain LET.
bool CompiledForms::RunCompiledAssignmentAt(uint16_t name) {
  bool declined = false;
  return form_check::Checked(
      interpreter_, *check_images_, checking_, forms_run_, "assignment",
      form_check::StringUse::kNever,
      [&] {
        declined = !RunAssignmentAt(name);
        return !declined;
      },
      [&] {
        if (declined) return false;
        interpreter_.text().set_position(name);
        LetFromText(interpreter_);
        return true;
      });
}

#else

TypeCode CompiledForms::Evaluate() { return EvaluateCompiled(); }
bool CompiledForms::EvaluateCondition() { return EvaluateConditionCompiled(); }
uint8_t CompiledForms::EvaluateConcatenation() { return ConcatenateCompiled(); }
bool CompiledForms::RunCompiledAssignmentAt(uint16_t name) { return RunAssignmentAt(name); }

#endif

}  // namespace basic
