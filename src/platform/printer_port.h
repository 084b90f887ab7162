// Printer port stand-in: the BIOS printer status and the DOS print-a-character service, both
// answered by the host's printer.
#pragma once

#include <cstdint>

#include "platform/host_interfaces.h"

namespace basic {

class PrinterPort {
 public:
  static constexpr uint8_t kPaperOut = 0x20;
  static constexpr uint8_t kSelected = 0x10;
  static constexpr uint8_t kNotBusy = 0x80;

  PrinterPort() = default;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // The printer behind the port; nullptr restores the default, which is ready and drops bytes.
  void set_host(PrinterHost* host) { host_ = host != nullptr ? host : &default_host_; }

  // BIOS printer function 02h: selected and not busy when the host is ready, else paper out.
  uint8_t Status() const { return host_->PrinterReady() ? kNotBusy | kSelected : kPaperOut; }
  // DOS function 05h: the byte goes to the printer.
  void Print(uint8_t byte) { host_->PrinterByte(byte); }

 private:
  PrinterHost default_host_;
  PrinterHost* host_ = &default_host_;
};

}  // namespace basic
