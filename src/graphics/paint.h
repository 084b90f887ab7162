// The area fill behind PAINT, for the statement and for tests that run it on a given stack.
#pragma once

#include <cstdint>

namespace basic {

class Graphics;
class MachineStack;

// Fills the area around screen point (x, y) of the view in `paint`, bounded by `border` and
// `paint` pixels; error 7, with the stack pointer as it was, when a span record finds the
// stack pointer below 60h.
void PaintArea(Graphics& graphics, MachineStack& stack, uint16_t x, uint16_t y, uint8_t paint,
               uint8_t border);

}  // namespace basic
