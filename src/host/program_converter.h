// basic --convert FORM IN OUT: a program file read in any of its three forms and written in
// the one asked for, by the interpreter's own LOAD and SAVE.
#pragma once

#include <string>

namespace basic {

enum class ProgramForm { kAscii, kTokenized, kProtected };

// How a conversion ended: status 0, or 1 when the interpreter refused the program (the message
// holds the error it gave), 2 when a host file could not be read or written.
struct Conversion {
  int status = 0;
  std::string message;  // one line, empty after success
};

// Converts the host file `in` into `out` as LOAD then SAVE (with ,A or ,Q for the ASCII and the
// protected form) would. The new file replaces `out` in one step, and only when both
// succeeded.
Conversion ConvertProgram(ProgramForm form, const std::string& in, const std::string& out);

}  // namespace basic
