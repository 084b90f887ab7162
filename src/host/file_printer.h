// Printer bytes appended raw to a host file, opened at start-up or at the first byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/host_interfaces.h"

namespace basic {

class FilePrinter : public PrinterHost {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens (creates) the file now, for a file named on the command line; false (and a message
  // in error) when it cannot be had.
  bool Open(std::string* error);
  void PrinterByte(uint8_t byte) override;
  void PrinterFlush() override;
  // Writes out what is held and closes the file, at the end of the session.
  void Close();
  // Whether the file could not be opened or written (said once on stderr; bytes are dropped).
  bool failed() const { return failed_; }

 private:
  void Fail(const char* what);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace basic
