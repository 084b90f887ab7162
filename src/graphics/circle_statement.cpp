// CIRCLE (x, y), r [, start [, end [, aspect [, colour [, F]]]]]: the angles (in turns, a
// negative one asking for its radius line) and the aspect turned into the engine's block.
#include <cstdint>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "graphics/circle_drawing.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"
#include "numeric/conversion.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/trigonometry.h"

namespace basic {

namespace {

constexpr Single kDefaultAspect = Single::Of(0xCA, 0x53, 0x02, 0x80);  // 0.5090910
constexpr Single kHalfPi = Single::Of(0xDA, 0x0F, 0x49, 0x81);
constexpr Single kTwoPi = Single::Of(0xDA, 0x0F, 0x49, 0x83);
constexpr Single kOne = Single::Of(0x00, 0x00, 0x00, 0x81);
constexpr uint16_t kFullTurn = 1000;

// A turn's fraction as an engine angle: the direction seen on the screen is taken into pixel
// units through the default aspect before its arctangent. The value's sign is reported in
// `negative`; 1 (or within a hair above it) is the whole turn.
uint16_t EngineAngle(Single turns, bool& negative) {
  negative = false;
  if (turns.IsZero()) return 0;
  negative = turns.negative();
  const Single x = SingleAbs(turns);
  if (x.exponent() == kOne.exponent() && (x.bits & Single::kMantissaMask) < 0x162) return kFullTurn;
  if (SingleCompare(x, kOne) > 0) Raise(ErrorCode::kIllegalFunctionCall);
  const Single four_x = SingleMultiply(x, SingleFromInteger(4));
  const Single q = SingleInt(four_x);
  const Single phi = SingleMultiply(SingleSubtract(four_x, q), kHalfPi);
  const Single t = SingleTan(phi);
  const bool even = IntegerFromSingle(q) % 2 == 0;
  const Single screen_t =
      even ? SingleMultiply(t, kDefaultAspect) : SingleDivide(t, kDefaultAspect);
  const Single turn =
      SingleAdd(SingleDivide(SingleAtn(screen_t), kTwoPi), SingleDivide(q, SingleFromInteger(4)));
  const int16_t angle = IntegerFromSingle(SingleMultiply(SingleFromInteger(1000), turn));
  if (angle > kFullTurn) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint16_t>(angle);
}

Single ReadSingle(Interpreter& interpreter) {
  return ToSingle(interpreter.evaluator().EvaluateNumber());
}

}  // namespace

void CircleStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint centre = ReadPoint(interpreter);
  text.Expect(',');
  const uint16_t r = ReadCoordinate(interpreter);
  CircleBlock block{centre.x, centre.y, r, r, 0, kFullTurn, graphics.Foreground(), 0};
  Single aspect = kDefaultAspect;
  bool end_given = false, negative = false;
  // Start, end, aspect, colour and F, each after its comma; an empty place keeps the default.
  for (int field = 0; field < 5 && text.Accept(','); ++field) {
    if (field == 4) {
      if (text.Next() != 'F') Raise(ErrorCode::kSyntaxError);
      block.flags = kRadiusToStart | kRadiusToEnd | kRadialFill;
      break;
    }
    if (!ValueFollows(interpreter)) continue;
    switch (field) {
      case 0:
        block.start = EngineAngle(ReadSingle(interpreter), negative);
        if (negative) block.flags |= kRadiusToStart;
        break;
      case 1:
        block.end = EngineAngle(ReadSingle(interpreter), negative);
        if (negative) block.flags |= kRadiusToEnd;
        if (block.end < block.start) block.end = static_cast<uint16_t>(block.end + kFullTurn);
        end_given = true;
        break;
      case 2:
        aspect = ReadSingle(interpreter);
        if (aspect.negative() && !aspect.IsZero()) Raise(ErrorCode::kIllegalFunctionCall);
        break;
      default:
        block.colour = ReadColour(interpreter);
        break;
    }
  }
  if (!end_given) block.end = static_cast<uint16_t>(block.start + kFullTurn);
  text.RequireEndOfStatement();
  const Single radius = SingleFromInteger(static_cast<int16_t>(r));
  if (SingleCompare(aspect, kOne) > 0) {
    block.rx = static_cast<uint16_t>(IntegerFromSingle(SingleDivide(radius, aspect)));
  } else {
    block.ry = static_cast<uint16_t>(IntegerFromSingle(SingleMultiply(radius, aspect)));
  }
  DrawCircle(graphics, block);
}

}  // namespace basic
