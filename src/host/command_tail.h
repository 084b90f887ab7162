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

// Joins `words` into a tail. A first word names a host program file unless it begins with '"'
// or is a DOS switch (it begins with '/', holds no other '/' and names no existing file): the
// file's directory becomes drive A: (when `a_mapped` is false; otherwise it must be the
// directory of a mapped drive) and it enters the tail as "L:NAME.EXT" with its DOS name.
CommandTail BuildCommandTail(const std::vector<std::string>& words, bool a_mapped,
                             DriveMap& drives);

// The DOS name (upper case) of the host file `host_name` in `directory`: its plain 8.3 name or
// the NAME~N.EXT alias the file services give it; for a file that is not there, its plain name
// when it has one (so that loading it reports File not found), else empty.
std::string DosFileName(const std::string& directory, const std::string& host_name);

}  // namespace basic
