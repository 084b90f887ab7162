// Entry point of basic, the static interpreter: the batch and terminal front-ends, and the
// window by way of basic-window.
#include "host/command_line.h"

int main(int argc, char** argv) { return basic::RunCommandLine(argc, argv, nullptr); }
