// The argument forms the graphics statements share: a coordinate (0..32767), a colour (0..7),
// a parenthesised point and a rectangle of two points joined by "-".
#pragma once

#include <cstdint>

#include "graphics/graphics.h"

namespace basic {

class Interpreter;

// An integer expression 0..32767 (negative: error 5).
uint16_t ReadCoordinate(Interpreter& interpreter);
// A byte expression 0..7 (above: error 5).
uint8_t ReadColour(Interpreter& interpreter);
// "(" x "," y ")" of two coordinates (error 2 for a missing parenthesis or comma).
ScaledPoint ReadPoint(Interpreter& interpreter);
// (x1, y1)-(x2, y2) with each axis put in order.
GraphicsRect ReadRect(Interpreter& interpreter);
// The end of the statement, or a value before the next comma: whether one is there.
bool ValueFollows(Interpreter& interpreter);

}  // namespace basic
