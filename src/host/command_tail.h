// The DOS command tail built from the words of the host command line after the options.
#pragma once

#include <string>
#include <vector>

#include "platform/drive_map.h"

namespace basic {

// At most this many characters fit in the program prefix's tail, before its carriage return.
inline constexpr size_t kMaxCommandTail = 126;

struct CommandTail {
  std::string text;   // the tail, words joined by single blanks
  std::string error;  // empty when the words make a tail
};

// Joins `words` into a tail. A first word that begins with neither '"' nor '/' names a host
// program file: its directory becomes drive A: (when `a_mapped` is false; otherwise it must be
// the directory of a mapped drive) and it enters the tail as "L:NAME.EXT" with its DOS name.
CommandTail BuildCommandTail(const std::vector<std::string>& words, bool a_mapped,
                             DriveMap& drives);

// The DOS 8.3 name (upper case) of a host file name, or empty when it has none.
std::string DosFileName(const std::string& host_name);

}  // namespace basic
