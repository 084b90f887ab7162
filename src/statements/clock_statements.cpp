// DATE$ = text and TIME$ = text: three decimal numbers with one separator character between
// them, checked and handed to the DOS clock.
#include <array>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

constexpr uint16_t kShortestText = 5;
constexpr uint16_t kLongestText = 10;

// The three numbers of the assigned text; any fault in its form is error 2.
std::array<int, 3> ReadClockText(Interpreter& interpreter) {
  interpreter.text().Expect('=');
  const StringResult text = interpreter.evaluator().EvaluateString();
  if (text.length < kShortestText || text.length > kLongestText) Raise(ErrorCode::kSyntaxError);
  const Memory& memory = interpreter.memory();
  std::array<int, 3> numbers{};
  uint16_t at = 0;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) ++at;  // the separator, whatever character it is
    const uint16_t first = at;
    int value = 0;
    while (at < text.length) {
      const uint8_t byte = memory.Read8(text.segment, static_cast<uint16_t>(text.offset + at));
      if (byte < '0' || byte > '9') break;
      value = value * 10 + (byte - '0');
      ++at;
    }
    if (at == first) Raise(ErrorCode::kSyntaxError);
    numbers[part] = value;
  }
  if (at != text.length) Raise(ErrorCode::kSyntaxError);
  return numbers;
}

}  // namespace

// DATE$ = "mm-dd-yy" or "mm-dd-yyyy": years 0..79 are 2000..2079, 80..99 are 1980..1999.
void DateAssignStatement(Interpreter& interpreter) {
  const std::array<int, 3> date = ReadClockText(interpreter);
  const int month = date[0];
  const int day = date[1];
  int year = date[2];
  if (year < 80) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  } else if (year < 1980) {
    Raise(ErrorCode::kSyntaxError);
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) Raise(ErrorCode::kSyntaxError);
  if (!interpreter.machine().dos().SetDate(year, month, day)) Raise(ErrorCode::kSyntaxError);
}

void TimeAssignStatement(Interpreter& interpreter) {
  const std::array<int, 3> time = ReadClockText(interpreter);
  if (time[0] > 23 || time[1] > 59 || time[2] > 59) Raise(ErrorCode::kSyntaxError);
  if (!interpreter.machine().dos().SetTime(time[0], time[1], time[2], 0)) {
    Raise(ErrorCode::kSyntaxError);
  }
}

}  // namespace basic
