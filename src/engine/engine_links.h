// The engine's calls into subsystems whose own entry for them is not there yet: the DATA
// pointer reset, and the file layer and graphics window that later subsystems bring. Each is
// the one place to connect when its owner provides it.
#pragma once

namespace basic {

class Interpreter;

namespace links {

// The DATA pointer at the first program line, outside any DATA statement.
void ResetDataPointer(Interpreter& interpreter);
// Closes every open file (END, RUN, SYSTEM, every program change).
void CloseAllFiles(Interpreter& interpreter);
// The graphics window back to the whole screen (RUN, NEW).
void ResetGraphicsWindow(Interpreter& interpreter);

}  // namespace links
}  // namespace basic
