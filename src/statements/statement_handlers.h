// The statement handlers of this folder, grouped by the file that implements them; the
// registry in language_statements.cpp puts them into the dispatch tables.
#pragma once

namespace basic {

class Interpreter;

// jumps.cpp
void GotoStatement(Interpreter& interpreter);
void GosubStatement(Interpreter& interpreter);
void ReturnStatement(Interpreter& interpreter);
void OnStatement(Interpreter& interpreter);
void CallStatement(Interpreter& interpreter);

// if_statement.cpp
void IfStatement(Interpreter& interpreter);

// loops.cpp
void ForStatement(Interpreter& interpreter);
void NextStatement(Interpreter& interpreter);
void WhileStatement(Interpreter& interpreter);
void WendStatement(Interpreter& interpreter);

// assignment.cpp
void LetStatement(Interpreter& interpreter);
// The assignment at the TextPointer (on its name) read from the text, without its compiled form.
void AssignmentInText(Interpreter& interpreter);
void SwapStatement(Interpreter& interpreter);
void MidAssignStatement(Interpreter& interpreter);

// declarations.cpp
void DefintStatement(Interpreter& interpreter);
void DefsngStatement(Interpreter& interpreter);
void DefdblStatement(Interpreter& interpreter);
void DefstrStatement(Interpreter& interpreter);
void DimStatement(Interpreter& interpreter);
void EraseStatement(Interpreter& interpreter);
void OptionStatement(Interpreter& interpreter);
void ClearStatement(Interpreter& interpreter);

// clock_statements.cpp
void DateAssignStatement(Interpreter& interpreter);
void TimeAssignStatement(Interpreter& interpreter);

// print_statements.cpp
void PrintStatement(Interpreter& interpreter);
void LprintStatement(Interpreter& interpreter);
void WriteStatement(Interpreter& interpreter);

// input_statements.cpp
void InputStatement(Interpreter& interpreter);
void LineStatement(Interpreter& interpreter);
void TinputStatement(Interpreter& interpreter);

// read_statements.cpp
void ReadStatement(Interpreter& interpreter);
void RestoreStatement(Interpreter& interpreter);

}  // namespace basic
