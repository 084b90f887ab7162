// The engine's calls into subsystems above it or not there yet: the DATA pointer reset, the
// file layer's closing of every file, and the graphics window that a later subsystem brings.
#pragma once

namespace basic {

class Interpreter;

namespace links {

// The DATA pointer at the first program line, outside any DATA statement.
void ResetDataPointer(Interpreter& interpreter);
// Closes every open file (END, RUN, every program change); Disk full when a last record
// cannot be written.
void CloseAllFiles(Interpreter& interpreter);
// The same where nothing can be reported: the ways out of the session (SYSTEM, the end of the
// keys) and the full reset, which also runs while an error is being reported. Every file is
// closed with what the disk took.
void CloseAllFilesUnreported(Interpreter& interpreter);
// The graphics window back to the whole screen (RUN, NEW).
void ResetGraphicsWindow(Interpreter& interpreter);

}  // namespace links
}  // namespace basic
