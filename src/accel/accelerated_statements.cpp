// Puts the accelerated statement handlers into the dispatch tables over their plain twins.
#include "accel/accelerated_statements.h"

#include "accel/acceleration.h"
#include "core/dispatch.h"
#include "core/tokens.h"

namespace basic {

void RegisterAcceleratedStatements(DispatchTables& tables) {
  auto& statements = tables.statements;
  statements[token::kFor] = AcceleratedFor;
  statements[token::kNext] = AcceleratedNext;
  statements[token::kWhile] = AcceleratedWhile;
  statements[token::kIf] = AcceleratedIf;
  statements[token::kGosub] = AcceleratedGosub;
}

}  // namespace basic
