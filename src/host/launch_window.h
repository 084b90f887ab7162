// The hand-over from basic to basic-window, the program beside it that has the window
// front-end, when a session wants the window.
#pragma once

#include "host/host_options.h"

namespace basic {

// Whether the options ask for the window: -i window, or no -i with standard input and output
// terminals and a display named in the environment (DISPLAY or WAYLAND_DISPLAY); basic-window
// then looks whether a window can really be opened.
bool WantsWindow(const HostOptions& options);

// Replaces this process by basic-window from this program's directory, with the same
// arguments. Returns only when that program cannot be started.
void StartWindowProgram(char** argv);

}  // namespace basic
