// Printer bytes appended raw to a host file.
#include "host/file_printer.h"

#include <cerrno>
#include <cstring>

namespace basic {

// Opens the append stream lazily at the first byte, keeps it for the bytes that follow and closes
// it here, so a run that prints nothing creates no file.
FilePrinter::~FilePrinter() {
  if (file_ != nullptr) std::fclose(file_);
}

void FilePrinter::PrinterByte(uint8_t byte) {
  if (file_ == nullptr && !failed_) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (file_ == nullptr) {
      failed_ = true;
      std::fprintf(stderr, "basic: cannot open printer file %s: %s\n", path_.c_str(),
                   std::strerror(errno));
    }
  }
  if (file_ != nullptr) std::fputc(byte, file_);
}

void FilePrinter::PrinterFlush() {
  if (file_ != nullptr) std::fflush(file_);
}

}  // namespace basic
