// The terminal in curses mode for the life of this object: raw keys, no echo, the key pad on;
// restored on every way out, a crash signal included.
#pragma once

#include <string>

namespace basic {

class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False (with a message in error()) when the terminal could not be set up.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

}  // namespace basic
