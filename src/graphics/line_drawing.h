// Straight lines between scaled points: the clip against the scaled window by midpoint
// subdivision, then Bresenham from the left end, every pixel through PlotPixel.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/graphics.h"

namespace basic {

// `end` moved towards `other` onto the clip rectangle (unchanged when inside); nothing when
// the line lies wholly outside.
std::optional<ScaledPoint> ClipLineEnd(ScaledPoint end, ScaledPoint other,
                                       const GraphicsRect& clip);

void DrawLine(Graphics& graphics, ScaledPoint first, ScaledPoint second, uint8_t colour);

}  // namespace basic
