// Printer bytes appended raw to a host file, which is opened at the first byte.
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

  void PrinterByte(uint8_t byte) override;
  void PrinterFlush() override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;  // the file could not be opened: bytes are dropped, said once on stderr
};

}  // namespace basic
