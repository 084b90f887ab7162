// SYMBOL (x, y), text$, sx, sy [, colour [, rotation]]: text drawn from the character font,
// each glyph pixel a block of sx by sy logical units, in four orientations; and HCOPY, which
// this machine does not have.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"

namespace basic {

namespace {

constexpr int32_t kLargestCoordinate = 32767;

// One axis of the screen: which one, and which way a coordinate grows along it.
struct Axis {
  bool is_x;
  int sign;
};

// The characters and glyph columns run along `along`, the glyph rows along `across`.
struct Orientation {
  Axis along, across;
};
constexpr std::array<Orientation, 4> kOrientations = {{
    {{true, 1}, {false, 1}},    // 0: to the right, rows downward
    {{false, 1}, {true, -1}},   // 1: downward, rows to the left
    {{true, -1}, {false, -1}},  // 2: to the left, upside down
    {{false, -1}, {true, 1}},   // 3: upward, rows to the right
}};

// The nine screen boundaries of eight glyph rows (or columns) over the logical cell from
// `first` to first +- (size - 1): the screen extent cut into eighths, the remainder going to
// rows 0, 2, 4, 6, 1, 3, 5, the boundaries clamped to the view.
std::array<int32_t, 9> Boundaries(const Graphics& graphics, Axis axis, int32_t first,
                                  int32_t size) {
  const GraphicsRect& view = graphics.view();
  const GraphicsRect& scaled = graphics.scaled_window();
  auto screen = [&](int32_t logical) {
    const uint16_t v = static_cast<uint16_t>(logical);
    return axis.is_x ? int32_t{graphics.ScaleX(v)} - scaled.x1 + view.x1
                     : int32_t{graphics.ScaleY(v)} - scaled.y1 + view.y1;
  };
  const int32_t start = screen(first);
  const int32_t end = screen(first + axis.sign * (size - 1));
  const int32_t extent = (end > start ? end - start : start - end) + 1;
  std::array<int32_t, 8> widths;
  widths.fill(extent / 8);
  constexpr int kRemainderOrder[7] = {0, 2, 4, 6, 1, 3, 5};
  for (int i = 0; i < extent % 8; ++i) ++widths[kRemainderOrder[i]];
  const int32_t low = axis.is_x ? view.x1 : view.y1, high = axis.is_x ? view.x2 : view.y2;
  const int32_t clamp_low = axis.sign > 0 ? low : low - 1;
  const int32_t clamp_high = axis.sign > 0 ? high + 1 : high;
  std::array<int32_t, 9> bounds;
  int32_t at = start;
  for (int i = 0; i < 9; ++i) {
    bounds[i] = std::clamp(at, clamp_low, clamp_high);
    if (i < 8) at += axis.sign * widths[i];
  }
  return bounds;
}

// The screen pixels of segment k between two boundaries: [b_k, b_k+1) going up, (b_k+1, b_k]
// going down; empty when they are equal.
bool Segment(const std::array<int32_t, 9>& bounds, int k, int sign, int32_t& low, int32_t& high) {
  if (sign > 0) {
    low = bounds[k];
    high = bounds[k + 1] - 1;
  } else {
    low = bounds[k + 1] + 1;
    high = bounds[k];
  }
  return low <= high;
}

void DrawText(Graphics& graphics, Memory& memory, const uint8_t* text, int32_t length, uint16_t x,
              uint16_t y, int32_t width, int32_t height, uint8_t colour, const Orientation& o) {
  const int32_t start_along = o.along.is_x ? x : y, start_across = o.across.is_x ? x : y;
  const auto rows = Boundaries(graphics, o.across, start_across, height);
  for (int32_t i = 0; i < length; ++i) {
    const auto columns =
        Boundaries(graphics, o.along, start_along + o.along.sign * i * width, width);
    for (int j = 0; j < 8; ++j) {
      int32_t row_low, row_high;
      if (!Segment(rows, j, o.across.sign, row_low, row_high)) continue;
      const uint8_t bits =
          memory.Read8(graphics.font_segment(), static_cast<uint16_t>(text[i] * 8 + j));
      for (int k = 0; k < 8; ++k) {
        int32_t column_low, column_high;
        if ((bits & (0x80 >> k)) == 0 ||
            !Segment(columns, k, o.along.sign, column_low, column_high)) {
          continue;
        }
        const bool along_x = o.along.is_x;
        graphics.FillRect({static_cast<uint16_t>(along_x ? column_low : row_low),
                           static_cast<uint16_t>(along_x ? row_low : column_low),
                           static_cast<uint16_t>(along_x ? column_high : row_high),
                           static_cast<uint16_t>(along_x ? row_high : column_high)},
                          colour);
      }
    }
  }
}

}  // namespace

void SymbolStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint start = ReadPoint(interpreter);
  text.Expect(',');
  const StringResult& string = evaluator.EvaluateString();
  uint8_t characters[256];
  const int32_t length = string.length;
  interpreter.memory().CopyOut(string.segment, string.offset, characters, string.length);
  const uint8_t sx = evaluator.EvaluateCommaByte();
  const uint8_t sy = evaluator.EvaluateCommaByte();
  uint8_t colour = graphics.Foreground(), rotation = 0;
  if (text.Accept(',')) {
    if (ValueFollows(interpreter)) colour = ReadColour(interpreter);
    if (text.Accept(',')) {
      rotation = evaluator.EvaluateByte();
      if (rotation > 3) Raise(ErrorCode::kIllegalFunctionCall);
    }
  }
  text.RequireEndOfStatement();
  // A cell of no logical size, or no text, draws nothing.
  if (sx == 0 || sy == 0 || length == 0) return;
  const Orientation& o = kOrientations[rotation];
  const int32_t width = 8 * sx, height = 8 * sy;
  if (length * width > 0xFFFF) Raise(ErrorCode::kIllegalFunctionCall);
  const int32_t along = o.along.is_x ? start.x : start.y;
  const int32_t across = o.across.is_x ? start.x : start.y;
  const int32_t far_along = along + o.along.sign * (length * width - 1);
  const int32_t far_across = across + o.across.sign * (height - 1);
  if (far_along < 0 || far_along > kLargestCoordinate || far_across < 0 ||
      far_across > kLargestCoordinate) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  DrawText(graphics, interpreter.memory(), characters, length, start.x, start.y, width, height,
           colour, o);
}

void HcopyStatement(Interpreter& /*interpreter*/) { Raise(ErrorCode::kSyntaxError); }

}  // namespace basic
