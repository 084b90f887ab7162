// Fills the dispatch-table entries of the statements this folder handles.
#include "core/dispatch.h"
#include "core/tokens.h"
#include "program/program_commands.h"

namespace basic {

void RegisterProgramStatements(DispatchTables& tables) {
  tables.statements[token::kList] = ListStatement;
  tables.statements[token::kLlist] = LlistStatement;
  tables.statements[token::kAuto] = AutoStatement;
  tables.statements[token::kDelete] = DeleteStatement;
  tables.statements[token::kRenum] = RenumStatement;
  tables.statements[token::kSave] = SaveStatement;
  tables.statements[token::kLoad] = LoadStatement;
  tables.statements[token::kMerge] = MergeStatement;
  tables.statements[token::kChain] = ChainStatement;
}

}  // namespace basic
