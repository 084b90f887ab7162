// The argument forms the graphics statements share.
#include "graphics/graphics_arguments.h"

#include <algorithm>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"

namespace basic {

uint16_t ReadCoordinate(Interpreter& interpreter) {
  const int16_t value = interpreter.evaluator().EvaluateInteger();
  // Tested while still signed; after the cast -1 would pass as 65535.
  if (value < 0) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint16_t>(value);
}

uint8_t ReadColour(Interpreter& interpreter) {
  const uint8_t colour = interpreter.evaluator().EvaluateByte();
  // Three planes hold one colour bit each, so 7 is the highest.
  if (colour > 7) Raise(ErrorCode::kIllegalFunctionCall);
  return colour;
}

ScaledPoint ReadPoint(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  text.Expect('(');
  // Each read advances the text, so x must be taken before y. Despite the return type, no scaling
  // is applied here.
  const uint16_t x = ReadCoordinate(interpreter);
  text.Expect(',');
  const uint16_t y = ReadCoordinate(interpreter);
  text.Expect(')');
  return {x, y};
}

GraphicsRect ReadRect(Interpreter& interpreter) {
  const ScaledPoint first = ReadPoint(interpreter);
  interpreter.text().Expect('-');
  const ScaledPoint second = ReadPoint(interpreter);
  // (50, 10)-(20, 30) becomes 20..50 by 10..30, keeping the first <= last rule.
  return {std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
          std::max(first.y, second.y)};
}

bool ValueFollows(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  // Only looks ahead; the comma stays for the caller to accept.
  return !text.AtEndOfStatement() && text.Peek() != ',';
}

}  // namespace basic
