// The message table: every code with a text, and the codes that print "Unprintable error".
#include "errors/error_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace basic {
namespace {

// Holds the expected text for each error code that has its own message, then compares
// ErrorMessageText with it over the codes 1 to 255. The map lists only the exceptions, and the
// test supplies the fallback text for the gaps, so a code added to or dropped from either side
// shows up as a mismatch. The map is built on the first call and shared by later ones.
const std::map<int, std::string>& Texts() {
  static const std::map<int, std::string> texts = {
      {1, "NEXT without FOR"},
      {2, "Syntax error"},
      {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},
      {5, "Illegal function call"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {8, "Undefined line number"},
      {9, "Subscript out of range"},
      {10, "Duplicate definition"},
      {11, "Division by zero"},
      {12, "Illegal direct"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {15, "String too long"},
      {16, "Printer not ready"},
      {17, "Can't continue"},
      {18, "Undefined user function"},
      {19, "No RESUME"},
      {20, "RESUME without error"},
      {21, "Unprintable error"},
      {23, "Line buffer overflow"},
      {24, "Position not on screen"},
      {25, "Print field overflow"},
      {26, "FOR without NEXT"},
      {27, "Out of stack"},
      {28, "Out of array space"},
      {29, "WHILE without WEND"},
      {30, "WEND without WHILE"},
      {50, "Field overflow"},
      {51, "Port I/O error"},
      {52, "Bad file number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {56, "Bad file data"},
      {57, "Disk I/O error"},
      {58, "File already exists"},
      {59, "Disk not ready"},
      {61, "Disk full"},
      {62, "Input past end"},
      {63, "Bad record number"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "File write protect"},
      {69, "NAME across disk"},
  };
  return texts;
}

TEST(ErrorMessagesTest, EveryCodeFrom1To255) {
  // The counter is an int so that it can pass 255 and end the loop. Code 0 is not asked for.
  for (int code = 1; code <= 255; ++code) {
    auto found = Texts().find(code);
    // A gap such as 22 or 60 expects the fallback, while 21 is listed with that same text, so both
    // paths agree.
    const std::string want = found != Texts().end() ? found->second : "Unprintable error";
    EXPECT_EQ(ErrorMessageText(static_cast<ErrorCode>(code)), want) << "code " << code;
  }
}

}  // namespace
}  // namespace basic
