// The emulated machine: memory image and the DOS and BIOS stand-ins, wired to the host.
#pragma once

#include "platform/host_interfaces.h"
#include "platform/memory.h"

namespace basic {

class Machine {
 public:
  Memory& memory() { return memory_; }

 private:
  Memory memory_;
};

}  // namespace basic
