// Fills the dispatch-table entries of the language statements: jumps, IF, loops, assignment
// and declarations, and the PRINT and INPUT families.
#include "core/dispatch.h"
#include "core/tokens.h"
#include "statements/statement_handlers.h"

namespace basic {

// Fills the caller's dispatch tables by storing a handler function under each statement's token,
// running none of them. Single-byte tokens index the statements table, while the MID$, DATE$ and
// TIME$ assignments go into a table of their own.
void RegisterLanguageStatements(DispatchTables& tables) {
  auto& statements = tables.statements;
  statements[token::kGoto] = GotoStatement;
  statements[token::kGosub] = GosubStatement;
  statements[token::kReturn] = ReturnStatement;
  // One slot serves every ON form: OnStatement peeks at what follows to choose between ERROR, the
  // event traps and a computed jump.
  statements[token::kOn] = OnStatement;
  statements[token::kCall] = CallStatement;
  statements[token::kIf] = IfStatement;

  statements[token::kFor] = ForStatement;
  // NextStatement relies on a frame that ForStatement pushed; a FOR that runs zero times moves
  // past its NEXT itself.
  statements[token::kNext] = NextStatement;
  statements[token::kWhile] = WhileStatement;
  statements[token::kWend] = WendStatement;

  statements[token::kLet] = LetStatement;
  // A single field rather than a slot, so no token selects it.
  tables.assignment_in_text = AssignmentInText;
  statements[token::kSwap] = SwapStatement;
  statements[token::kDefint] = DefintStatement;
  statements[token::kDefsng] = DefsngStatement;
  statements[token::kDefdbl] = DefdblStatement;
  statements[token::kDefstr] = DefstrStatement;
  statements[token::kDim] = DimStatement;
  statements[token::kErase] = EraseStatement;
  statements[token::kOption] = OptionStatement;
  statements[token::kClear] = ClearStatement;
  // These codes are the byte after the function prefix, so they index a separate table and cannot
  // overwrite a one-byte token's slot.
  tables.prefixed_statements[token::fn::kMidstr] = MidAssignStatement;
  tables.prefixed_statements[token::fn::kDatestr] = DateAssignStatement;
  tables.prefixed_statements[token::fn::kTimestr] = TimeAssignStatement;

  statements[token::kPrint] = PrintStatement;
  statements[token::kLprint] = LprintStatement;
  statements[token::kWrite] = WriteStatement;

  statements[token::kInput] = InputStatement;
  statements[token::kLine] = LineStatement;
  statements[token::kTinput] = TinputStatement;
  statements[token::kRead] = ReadStatement;
  statements[token::kRestore] = RestoreStatement;
}

}  // namespace basic
