// The statement handlers of the engine, grouped by the file that implements them;
// engine_statements.cpp puts them into the dispatch tables.
#pragma once

#include "errors/basic_error.h"

namespace basic {

class Interpreter;

// What a statement gives whose subsystem has not been built yet (the dispatch of a token
// without a handler, RUN with a file name).
constexpr ErrorCode kUnbuiltStatementError = ErrorCode::kIllegalFunctionCall;

// flow_statements.cpp
void RunStatement(Interpreter& interpreter);
void EndStatement(Interpreter& interpreter);
void StopStatement(Interpreter& interpreter);
void ContStatement(Interpreter& interpreter);
void NewStatement(Interpreter& interpreter);
void TronStatement(Interpreter& interpreter);
void TroffStatement(Interpreter& interpreter);
void SystemStatement(Interpreter& interpreter);

// skip_statements.cpp
void RemStatement(Interpreter& interpreter);
void DataStatement(Interpreter& interpreter);
void ElseStatement(Interpreter& interpreter);
void CommonStatement(Interpreter& interpreter);
// SCREEN, SOUND and PLAY: accepted and passed over.
void IgnoredStatement(Interpreter& interpreter);
// Keywords that never begin a statement.
void SyntaxErrorStatement(Interpreter& interpreter);

// error_statements.cpp
void ErrorStatement(Interpreter& interpreter);
void ResumeStatement(Interpreter& interpreter);

}  // namespace basic
