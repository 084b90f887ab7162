// Entry point of basic-window, the interpreter with the window front-end (linked dynamically
// with SDL), which basic starts when the window is wanted.
#include "host/command_line.h"
#include "host/window_session.h"

int main(int argc, char** argv) {
  basic::SdlWindowFrontEnd window;
  return basic::RunCommandLine(argc, argv, &window);
}
