// The statement handlers of the file layer.
#pragma once

namespace basic {

class Interpreter;

// open_statement.cpp
void OpenStatement(Interpreter& interpreter);
void CloseStatement(Interpreter& interpreter);
void ResetStatement(Interpreter& interpreter);

// random_files.cpp
void FieldStatement(Interpreter& interpreter);
void LsetStatement(Interpreter& interpreter);
void RsetStatement(Interpreter& interpreter);
void GetStatement(Interpreter& interpreter);
void PutStatement(Interpreter& interpreter);

// disk_commands.cpp
void KillStatement(Interpreter& interpreter);
void NameStatement(Interpreter& interpreter);
void FilesStatement(Interpreter& interpreter);
void LfilesStatement(Interpreter& interpreter);

// key_files.cpp: KEY LOAD, KEY SAVE, or the console's KEY.
void KeyOrKeyFileStatement(Interpreter& interpreter);

}  // namespace basic
