// Printer port stand-in: status bits from the host's readiness, bytes to the host.
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace basic {
namespace {

struct PaperPrinter : PrinterHost {
  bool ready = true;
  std::vector<uint8_t> bytes;
  bool PrinterReady() override { return ready; }
  void PrinterByte(uint8_t byte) override { bytes.push_back(byte); }
};

TEST(PrinterPortTest, StatusFollowsTheHostAndBytesReachIt) {
  PrinterPort port;
  EXPECT_NE(port.Status() & PrinterPort::kSelected, 0);  // the default printer is ready
  PaperPrinter printer;
  port.set_host(&printer);
  port.Print('A');
  EXPECT_EQ(printer.bytes, (std::vector<uint8_t>{'A'}));
  printer.ready = false;
  EXPECT_NE(port.Status() & PrinterPort::kPaperOut, 0);
  EXPECT_EQ(port.Status() & PrinterPort::kSelected, 0);
}

}  // namespace
}  // namespace basic
