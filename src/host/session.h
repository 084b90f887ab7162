// One run of the interpreter from parsed host options: builds the machine, the front-end and
// the interpreter, starts it and returns the process exit status.
#pragma once

#include "host/host_options.h"

namespace basic {

int RunSession(const HostOptions& options);

}  // namespace basic
