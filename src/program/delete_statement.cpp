// DELETE range: removes the lines of a LIST-style range; the range must hold a line.
#include "core/basic_error.h"
#include "core/engine.h"
#include "core/interpreter.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_store.h"

namespace basic {

void DeleteStatement(Interpreter& interpreter) {
  const LineRange range = ParseRange(interpreter, ListingMode::kDelete);
  if (range.Empty()) Raise(ErrorCode::kIllegalFunctionCall);
  interpreter.program().DeleteRange(range.first, range.end);
  interpreter.engine().FullReset();
  interpreter.engine().ReturnToReady();
}

}  // namespace basic
