// The host's local clock as the DOS date and time.
#pragma once

#include "platform/host_interfaces.h"

namespace basic {

class HostClock : public ClockHost {
 public:
  DateTime Now() override;
};

}  // namespace basic
