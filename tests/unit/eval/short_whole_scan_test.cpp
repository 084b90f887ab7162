// The short scan VAL takes for the text of STR$ of a small whole number against ScanNumber:
// every such text with and without leading blanks, and texts it must leave to the scanner.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "accel/compiled_string_functions.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

TEST(ShortWholeScanTest, GivesWhatTheScannerGives) {
  for (int n = 0; n <= 9999; ++n) {
    for (const std::string& text :
         {std::to_string(n), " " + std::to_string(n), "   " + std::to_string(n),
          std::string(4 - std::to_string(n).size(), '0') + std::to_string(n)}) {
      Number value{};
      ASSERT_TRUE(ScanShortWhole(Bytes(text), static_cast<uint8_t>(text.size()), value)) << text;
      const Number scanned = ScanNumber(std::span<const uint8_t>(Bytes(text), text.size())).value;
      ASSERT_EQ(value.type, scanned.type) << text;
      ASSERT_EQ(value.bits, scanned.bits) << text;
    }
  }
}

TEST(ShortWholeScanTest, LeavesOtherTextsToTheScanner) {
  for (const std::string text : {"", "   ", "12345", "-5", "+5", "1.5", "5!", "5#", "5%", "1E2",
                                 "&H10", "5 ", "5x", "\t5", " 1 2", "99999"}) {
    Number value{};
    EXPECT_FALSE(ScanShortWhole(Bytes(text), static_cast<uint8_t>(text.size()), value))
        << "'" << text << "'";
  }
}

}  // namespace
}  // namespace basic
