// Program files: the reader behind LOAD, MERGE and RUN "name", which takes the tokenized,
// the protected and the ASCII form, and the name of a program file.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

enum class LoadMode { kReplace, kMerge };

// A string expression parsed into the work block as a program file's name (BAS when it has
// no extension).
void ParseProgramName(Interpreter& interpreter);

// The option after a program file's name: "," and one letter of `allowed` (upper-case), or 0
// when no comma follows; then the end of the statement. Syntax error otherwise.
uint8_t ReadProgramOption(Interpreter& interpreter, const char* allowed);

// Opens the file the work block names (File not found) and reads the program from it: in
// replace mode instead of the program, in merge mode into it. An error while reading takes
// the load's error road (Execution::BeginResettingErrors): its message, a full reset that
// leaves the lines read so far, Ready. A road already begun (CHAIN) stays open on return.
void LoadProgram(Interpreter& interpreter, LoadMode mode);

}  // namespace basic
