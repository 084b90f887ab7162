// The dispatch tables: statement handlers by token byte, and the statements spelled with a
// function token (0xFF prefix). Each subsystem fills its own entries in its Register function.
#pragma once

#include <array>
#include <cstdint>

namespace basic {

class Interpreter;

// A statement handler is entered with the TextPointer just after the statement's token (or on
// the first letter of an assignment) and returns with it at the end of its statement.
using StatementHandler = void (*)(Interpreter&);

struct DispatchTables {
  std::array<StatementHandler, 256> statements{};           // by one-byte token
  std::array<StatementHandler, 256> prefixed_statements{};  // by function token after 0xFF
  // An assignment without LET read from the text, entered on its name once the evaluator's
  // compiled form has declined it (the statement loop tries that first itself).
  StatementHandler assignment_in_text = nullptr;
};

// One per interpreter folder, each in that folder's statement registry file.
void RegisterCoreStatements(DispatchTables& tables);
void RegisterProgramStatements(DispatchTables& tables);
void RegisterConsoleStatements(DispatchTables& tables);
void RegisterLanguageStatements(DispatchTables& tables);
void RegisterEvalStatements(DispatchTables& tables);

}  // namespace basic
