// The host's local clock as the DOS date and time.
#include "host/host_clock.h"

#include <chrono>
#include <ctime>

namespace basic {

// Reads the system clock once and splits that one instant into local calendar fields and
// hundredths, so that the fraction belongs to the same reading as the rest.
DateTime HostClock::Now() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  // The division truncates: a remainder of 987 ms gives 98.
  result.hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10 % 100);
  return result;
}

}  // namespace basic
