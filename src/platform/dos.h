// DOS stand-in: the program prefix with the command tail and the top-of-memory word, the
// terminate call, and date and time read from the host clock through an offset that setting
// the date or time changes (the host clock itself is never set).
//
//   0200:0000  2    INT 20h (CD 20), where a terminate jumps to
//   0200:0002  word segment just above the memory given to the program (A000)
//   0200:0080  1    command-tail length (at most 126)
//   0200:0081  127  command-tail text, then a carriage return
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host_interfaces.h"
#include "platform/memory.h"

namespace basic {

class Dos {
 public:
  static constexpr int kMaxTailLength = 126;

  explicit Dos(Memory& memory);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The clock that date and time are read from; nullptr restores the default (1980-01-01).
  void set_clock_host(ClockHost* host) { clock_ = host != nullptr ? host : &default_clock_; }

  // Writes the command tail into the program prefix; a longer tail is cut at 126 characters.
  void SetCommandTail(std::string_view tail);
  // Terminate through the program prefix: the session ends with `status` (throws SessionEnd).
  [[noreturn]] void Terminate(int status);

  // 2Ah and 2Ch: the emulated date and time (host clock plus the offset).
  DateTime GetDateTime();
  // 2Bh: false (refused) unless 1980..2099, a month 1..12 and a day of that month.
  bool SetDate(int year, int month, int day);
  // 2Dh: false (refused) unless 0..23, 0..59, 0..59, 0..99.
  bool SetTime(int hour, int minute, int second, int hundredths);

 private:
  Memory& memory_;
  ClockHost default_clock_;
  ClockHost* clock_ = &default_clock_;
  int64_t offset_hundredths_ = 0;  // emulated clock minus host clock
};

}  // namespace basic
