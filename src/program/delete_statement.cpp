// DELETE range: removes the lines of a LIST-style range; the range must hold a line.
#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_store.h"

namespace basic {

void DeleteStatement(Interpreter& interpreter) {
  const LineRange range = ParseRange(interpreter, ListingMode::kDelete);
  if (range.Empty()) Raise(ErrorCode::kIllegalFunctionCall);
  interpreter.program().DeleteRange(range.first, range.end);
  interpreter.resets().FullReset();
  interpreter.execution().ReturnToReady();
}

}  // namespace basic
