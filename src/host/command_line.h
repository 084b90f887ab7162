// What both programs do with their command line: help, version, a conversion, or a session in
// the front-end asked for.
#pragma once

#include "host/session.h"

namespace basic {

// `window` is the program's window front-end, or null in basic, which hands a session that
// wants the window over to basic-window (StartWindowProgram). Returns the exit status.
int RunCommandLine(int argc, char** argv, WindowFrontEnd* window);

}  // namespace basic
