// The statement handlers of this folder, grouped by the file that implements them; the
// registry in program_statements.cpp puts them into the dispatch table.
#pragma once

namespace basic {

class Interpreter;

// list_statements.cpp
void ListStatement(Interpreter& interpreter);
void LlistStatement(Interpreter& interpreter);

// auto_statement.cpp
void AutoStatement(Interpreter& interpreter);

// delete_statement.cpp
void DeleteStatement(Interpreter& interpreter);

// renum_statement.cpp
void RenumStatement(Interpreter& interpreter);

// program_file_statements.cpp
void SaveStatement(Interpreter& interpreter);
void LoadStatement(Interpreter& interpreter);
void MergeStatement(Interpreter& interpreter);

// chain_statement.cpp
void ChainStatement(Interpreter& interpreter);

}  // namespace basic
