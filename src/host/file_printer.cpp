// Printer bytes appended raw to a host file.
#include "host/file_printer.h"

#include <cerrno>
#include <cstring>

namespace basic {

// Bytes go through one append-mode stream, opened ahead by Open or on demand by PrinterByte, and a
// failure in PrinterByte, PrinterFlush or Close sets failed_, after which bytes are dropped.
FilePrinter::~FilePrinter() { Close(); }

bool FilePrinter::Open(std::string* error) {
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ != nullptr) return true;
  *error = "cannot open the printer file " + path_ + ": " + std::strerror(errno);
  return false;
}

void FilePrinter::PrinterByte(uint8_t byte) {
  if (failed_) return;
  if (file_ == nullptr) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (file_ == nullptr) return Fail("open");
  }
  if (std::fputc(byte, file_) == EOF) Fail("write");
}

void FilePrinter::PrinterFlush() {
  if (file_ != nullptr && !failed_ && std::fflush(file_) != 0) Fail("write");
}

void FilePrinter::Close() {
  if (file_ == nullptr) return;
  if (std::fclose(file_) != 0 && !failed_) Fail("write");
  // fclose gives up the stream even when it fails, so the pointer is cleared either way and a
  // second Close, such as the destructor's, does nothing.
  file_ = nullptr;
}

void FilePrinter::Fail(const char* what) {
  failed_ = true;
  std::fprintf(stderr, "basic: cannot %s the printer file %s: %s\n", what, path_.c_str(),
               std::strerror(errno));
}

}  // namespace basic
