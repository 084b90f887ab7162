// Fills the dispatch-table entries of the statements the engine handles.
#include "engine/engine_statements.h"

#include "core/dispatch.h"
#include "core/tokens.h"

namespace basic {

// Ties statement tokens to handlers by storing function pointers in the statements table, indexed
// by the token's byte. No handler runs here; the engine derives its first-byte dispatch from these
// entries, so they must be filled before it does.
void RegisterEngineStatements(DispatchTables& tables) {
  auto& statements = tables.statements;
  statements[token::kRun] = RunStatement;
  statements[token::kEnd] = EndStatement;
  statements[token::kStop] = StopStatement;
  statements[token::kCont] = ContStatement;
  statements[token::kNew] = NewStatement;
  statements[token::kTron] = TronStatement;
  statements[token::kTroff] = TroffStatement;
  statements[token::kSystem] = SystemStatement;

  statements[token::kRem] = RemStatement;
  statements[token::kData] = DataStatement;
  statements[token::kElse] = ElseStatement;
  statements[token::kCommon] = CommonStatement;
  statements[token::kScreen] = IgnoredStatement;
  statements[token::kSound] = IgnoredStatement;
  statements[token::kPlay] = IgnoredStatement;

  statements[token::kError] = ErrorStatement;
  statements[token::kResume] = ResumeStatement;

  // A statement token without an entry is dispatched to Illegal function call. These keywords get
  // an explicit handler so that a statement beginning with, say, THEN reports a syntax error
  // instead of passing for an unbuilt statement.
  for (uint8_t keyword :
       {token::kBase, token::kEqv,  token::kGo,     token::kImp,    token::kMod,
        token::kNot,  token::kOr,   token::kSet,    token::kSpc,    token::kStep,
        token::kSub,  token::kTab,  token::kThen,   token::kTo,     token::kUsing,
        token::kXor,  token::kEdit, token::kSetkey, token::kCreate, token::kOff}) {
    statements[keyword] = SyntaxErrorStatement;
  }
}

}  // namespace basic
