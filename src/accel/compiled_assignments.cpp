// LET through its compiled form, else read from the text and learned for the next time: the
// accelerated LET statement and assignment without LET, put over the plain ones.
#include "accel/acceleration.h"
#include "accel/compiled_forms.h"
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "statements/assignment.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

// Out of line: the compiled run, the usual one in a loop, then saves no registers for it.
[[gnu::noinline]] void LetLearned(Interpreter& interpreter, CompiledForms& forms) {
  const uint16_t name = interpreter.text().position();
  const uint32_t generation = interpreter.memory().generation();
  const LetParts let = LetFromText(interpreter);
  forms.LearnAssignment(name, let.after_target, let.expression, let.target, generation);
}

// Entered on the name after the statement loop's own compiled run declined it.
void AcceleratedAssignmentInText(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled()) return AssignmentInText(interpreter);
  LetLearned(interpreter, acceleration.compiled_forms());
}

void AcceleratedLet(Interpreter& interpreter) {
  Acceleration& acceleration = interpreter.acceleration();
  if (!acceleration.enabled()) return LetStatement(interpreter);
  // The compiled run skips the blanks before the name and leaves the TextPointer on it when it
  // gives the statement back.
  CompiledForms& forms = acceleration.compiled_forms();
  if (!forms.RunCompiledAssignment()) LetLearned(interpreter, forms);
}

}  // namespace

void RegisterCompiledAssignments(DispatchTables& tables) {
  tables.statements[token::kLet] = AcceleratedLet;
  tables.assignment_in_text = AcceleratedAssignmentInText;
}

}  // namespace basic
