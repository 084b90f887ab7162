// Fills the dispatch-table entries of the statements this folder handles: DEF, POKE (the
// writing counterpart of PEEK in the DEF SEG segment) and RANDOMIZE, which moves RND's seed.
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/user_functions.h"
#include "eval/variables.h"
#include "numeric/random.h"

namespace basic {

namespace {

// POKE address, value
void PokeStatement(Interpreter& interpreter) {
  Evaluator& evaluator = interpreter.evaluator();
  WorkArea& work_area = interpreter.work_area();
  const uint16_t address = evaluator.EvaluateWord();
  // A protected program's memory may not be patched from the command level.
  if (interpreter.execution().IsDirectMode() && work_area.Byte(work_area::kProtectedFlag) != 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  const uint8_t value = evaluator.EvaluateCommaByte();
  interpreter.text().RequireEndOfStatement();
  // A counted write: it may patch the text, a chain or the type table, so whatever was
  // remembered about memory is dropped. It may land in the planes, after the text's glyphs.
  interpreter.machine().video().FlushText();
  interpreter.memory().Write8(work_area.DefSegSegment(), address, value);
}

// RANDOMIZE n: the number is required; it is added to the seed modulo 65536.
void RandomizeStatement(Interpreter& interpreter) {
  Evaluator& evaluator = interpreter.evaluator();
  const int16_t n = evaluator.EvaluateInteger();
  interpreter.text().RequireEndOfStatement();
  Randomize(evaluator.random_seed(), n);
}

}  // namespace

void RegisterEvalStatements(DispatchTables& tables) {
  tables.statements[token::kDef] = DefStatement;
  tables.statements[token::kPoke] = PokeStatement;
  tables.statements[token::kRandomize] = RandomizeStatement;
}

}  // namespace basic
