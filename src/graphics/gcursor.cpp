// GCURSOR (x, y), (xvar, yvar) [, colour]: a cross-hair of a full-width and a full-height line
// moved over the picture with the cursor keys (Tab switches the step between 1 and 8), which
// puts back exactly the bytes it covered; Enter keeps the position, Esc the start position.
// The text cursor is hidden meanwhile, so that only the cross-hair marks a place.
#include <array>
#include <cstdint>

#include "console/keyboard.h"
#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/variables.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"
#include "platform/machine.h"
#include "platform/video_bios.h"

namespace basic {

namespace {

constexpr uint8_t kEnter = 0x0D, kEscape = 0x1B, kBreakKey = 0x03, kHome = 0x0C, kTab = 0x09;
constexpr uint8_t kRight = 0x1D, kLeft = 0x1C, kDown = 0x1F, kUp = 0x1E;

class CrossHair {
 public:
  CrossHair(Graphics& graphics, uint8_t colour) : graphics_(graphics), colour_(colour) {}

  // Saves the bytes under both lines, then draws them, the horizontal one first.
  void Show(uint16_t x, uint16_t y) {
    for (int column = 0; column < kRowBytes; ++column) {
      row_offsets_[column] = graphics_.PixelByteOffset(static_cast<uint16_t>(8 * column), y);
    }
    for (int row = 0; row < Graphics::kScreenHeight; ++row) {
      column_offsets_[row] = graphics_.PixelByteOffset(x, static_cast<uint16_t>(row));
    }
    for (int n = 0; n < 3; ++n) {
      for (int i = 0; i < kRowBytes; ++i)
        row_bytes_[n][i] = graphics_.PlaneByte(n, row_offsets_[i]);
      for (int i = 0; i < Graphics::kScreenHeight; ++i) {
        column_bytes_[n][i] = graphics_.PlaneByte(n, column_offsets_[i]);
      }
    }
    graphics_.FillSpan(0, Graphics::kScreenWidth - 1, y, colour_);
    graphics_.VerticalSpan(x, 0, Graphics::kScreenHeight - 1, colour_);
  }

  void Remove() {
    for (int n = 0; n < 3; ++n) {
      for (int i = 0; i < Graphics::kScreenHeight; ++i) {
        graphics_.SetPlaneByte(n, column_offsets_[i], column_bytes_[n][i]);
      }
      for (int i = 0; i < kRowBytes; ++i)
        graphics_.SetPlaneByte(n, row_offsets_[i], row_bytes_[n][i]);
    }
  }

 private:
  static constexpr int kRowBytes = Graphics::kScreenWidth / 8;
  Graphics& graphics_;
  const uint8_t colour_;
  std::array<uint16_t, kRowBytes> row_offsets_{};
  std::array<uint16_t, Graphics::kScreenHeight> column_offsets_{};
  std::array<std::array<uint8_t, kRowBytes>, 3> row_bytes_{};
  std::array<std::array<uint8_t, Graphics::kScreenHeight>, 3> column_bytes_{};
};

// The text cursor hidden while the statement waits for keys, its shape put back on every way
// out (Enter, Esc, Break).
class TextCursorHidden {
 public:
  explicit TextCursorHidden(VideoBios& video) : video_(video), shape_(video.cursor_shape()) {
    if (video_.cursor_visible()) video_.SetCursorShape(VideoBios::kCursorHidden);
  }
  ~TextCursorHidden() {
    if (video_.cursor_shape() != shape_) video_.SetCursorShape(shape_);
  }
  TextCursorHidden(const TextCursorHidden&) = delete;
  TextCursorHidden& operator=(const TextCursorHidden&) = delete;

 private:
  VideoBios& video_;
  const uint16_t shape_;
};

VariableRef ReadNumericVariable(Interpreter& interpreter) {
  const VariableRef ref = interpreter.variables().FindForAssignment();
  if (ref.value_type() == TypeCode::kString) Raise(ErrorCode::kTypeMismatch);
  return ref;
}

// One step along an axis of `size` pixels, wrapping round at both ends.
int Moved(int position, int step, int size) {
  position += step;
  if (position >= size) return 0;
  if (position < 0) return size - 1;
  return position;
}

}  // namespace

void GcursorStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint start = ReadPoint(interpreter);
  if (start.x >= Graphics::kScreenWidth || start.y >= Graphics::kScreenHeight) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  text.Expect(',');
  text.Expect('(');
  const VariableRef x_variable = ReadNumericVariable(interpreter);
  text.Expect(',');
  const VariableRef y_variable = ReadNumericVariable(interpreter);
  text.Expect(')');
  uint8_t colour = graphics.Foreground();
  if (text.Accept(',')) colour = ReadColour(interpreter);
  text.RequireEndOfStatement();
  const TextCursorHidden text_cursor(interpreter.machine().video());
  CrossHair cursor(graphics, colour);
  int x = start.x, y = start.y, step = 1;
  cursor.Show(start.x, start.y);
  for (;;) {
    const uint8_t key = interpreter.keyboard().ReadKey();
    int new_x = x, new_y = y;
    switch (key) {
      case kEnter:
      case kEscape: {
        cursor.Remove();
        const bool keep = key == kEnter;
        Variables& variables = interpreter.variables();
        variables.WriteNumber(x_variable, Number::Of(static_cast<int16_t>(keep ? x : start.x)));
        variables.WriteNumber(y_variable, Number::Of(static_cast<int16_t>(keep ? y : start.y)));
        return;
      }
      case kBreakKey:
        cursor.Remove();
        Raise(ErrorCode::kBreak);
      case kRight:
        new_x = Moved(x, step, Graphics::kScreenWidth);
        break;
      case kLeft:
        new_x = Moved(x, -step, Graphics::kScreenWidth);
        break;
      case kDown:
        new_y = Moved(y, step, Graphics::kScreenHeight);
        break;
      case kUp:
        new_y = Moved(y, -step, Graphics::kScreenHeight);
        break;
      case kHome:
        new_x = new_y = 0;
        break;
      case kTab:
        step = step == 1 ? 8 : 1;
        continue;
      default:
        continue;
    }
    cursor.Remove();
    x = new_x;
    y = new_y;
    cursor.Show(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  }
}

}  // namespace basic
