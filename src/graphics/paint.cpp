// PAINT (x, y) [, paint [, border]]: a scan-line fill of the area around the start point up to
// pixels of the border or paint colour and the view, its pending work kept as span records on
// the machine stack, whose free space therefore limits the areas it can fill (error 7).
#include "graphics/paint.h"

#include <cstdint>

#include "core/interpreter.h"
#include "core/machine_stack.h"
#include "errors/basic_error.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"

namespace basic {

namespace {

// No span record may be pushed with the stack pointer below this offset.
constexpr uint16_t kPaintStackLimit = 0x60;

// Where the work on the next row resumes: the right end's extension, the left end's, or the
// runs between the two.
enum State : uint8_t { kRightExtension = 0, kLeftExtension = 1, kInnerRuns = 2 };

class AreaFill {
 public:
  AreaFill(Graphics& graphics, MachineStack& stack, uint8_t paint, uint8_t border)
      : graphics_(graphics),
        stack_(stack),
        view_(graphics.view()),
        paint_(paint),
        border_(border),
        base_(stack.pointer()) {}

  void Run(uint16_t x, uint16_t y) {
    if (!Fillable(x, y)) return;
    y_ = y;
    right_ = x;
    while (right_ < view_.x2 && Fillable(right_ + 1, y)) ++right_;
    left_ = x;
    while (left_ > view_.x1 && Fillable(left_ - 1, y)) --left_;
    direction_ = 1;
    if (y == view_.y2) {
      direction_ = -1;
    } else {
      Push(kRightExtension);
      direction_ = -1;
    }
    Work();
  }

 private:
  bool Fillable(uint16_t x, uint16_t y) const {
    const uint8_t colour = graphics_.ReadPixel(x, y);
    return colour != border_ && colour != paint_;
  }

  void Push(uint8_t state) { PushRecord(state, left_, right_); }

  // The record of row y_ with `left` .. `right` and the current direction.
  void PushRecord(uint8_t state, uint16_t left, uint16_t right) {
    if (stack_.pointer() < kPaintStackLimit) {
      stack_.set_pointer(base_);
      Raise(ErrorCode::kOutOfMemory);
    }
    stack_.Push16(static_cast<uint16_t>(state << 8 | static_cast<uint8_t>(direction_)));
    stack_.Push16(left);
    stack_.Push16(right);
    stack_.Push16(y_);
  }

  // Fills the current span and works on the row beyond it until no record is left.
  void Work() {
    enum class Next { kFill, kPop, kExamine };
    Next next = Next::kFill;
    uint8_t state = kRightExtension;
    for (;;) {
      if (next == Next::kFill) {
        graphics_.FillSpan(left_, right_, y_, paint_);
        state = kRightExtension;
        next = RowBeyondInView() ? Next::kExamine : Next::kPop;
      }
      if (next == Next::kPop) {
        if (!Pop(state)) return;
        if (!RowBeyondInView()) continue;
      }
      next_y_ = static_cast<uint16_t>(y_ + direction_);
      next = Next::kFill;
      if (state == kRightExtension) {
        if (RightExtension()) continue;
        state = kLeftExtension;
      }
      if (state == kLeftExtension) {
        if (LeftExtension()) continue;
      }
      if (!InnerRuns()) next = Next::kPop;
    }
  }

  bool RowBeyondInView() const {
    const int row = y_ + direction_;
    return row >= view_.y1 && row <= view_.y2;
  }

  bool Pop(uint8_t& state) {
    if (stack_.pointer() >= base_) return false;
    y_ = stack_.Pop16();
    right_ = stack_.Pop16();
    left_ = stack_.Pop16();
    const uint16_t word = stack_.Pop16();
    direction_ = static_cast<int8_t>(word & 0xFF);
    state = static_cast<uint8_t>(word >> 8);
    right_limit_ = right_;
    left_limit_ = left_;
    return true;
  }

  // Row y': how far the area reaches right of the span; a run of row y that the extension
  // touches beyond a stop turns the work round into it. True when a new current span is set.
  bool RightExtension() {
    const uint16_t y2 = next_y_;
    right_limit_ = right_;
    if (!Fillable(right_, y2)) return false;
    if (right_ + 1 >= view_.x2) {
      right_limit_ = view_.x2;
      return false;
    }
    if (!Fillable(right_ + 1, y2)) return false;
    right_limit_ = right_ + 1;
    for (uint32_t x = right_ + 2u; x <= view_.x2; ++x) {
      if (!Fillable(static_cast<uint16_t>(x), y2)) break;
      right_limit_ = static_cast<uint16_t>(x);
      if (!Fillable(static_cast<uint16_t>(x), y_)) continue;
      uint16_t end = static_cast<uint16_t>(x);
      while (end < view_.x2 && Fillable(end + 1, y_)) ++end;
      PushRecord(end == view_.x2 ? kLeftExtension : kRightExtension, left_, end);
      direction_ = static_cast<int8_t>(-direction_);
      left_ = static_cast<uint16_t>(x);
      right_ = end;
      return true;
    }
    return false;
  }

  // The mirror image on the left; the right limit found before travels in the record.
  bool LeftExtension() {
    const uint16_t y2 = next_y_;
    left_limit_ = left_;
    if (!Fillable(left_, y2)) return false;
    if (left_ <= view_.x1 + 1) {
      left_limit_ = view_.x1;
      return false;
    }
    if (!Fillable(left_ - 1, y2)) return false;
    left_limit_ = left_ - 1;
    for (int32_t x = left_ - 2; x >= view_.x1; --x) {
      if (!Fillable(static_cast<uint16_t>(x), y2)) break;
      left_limit_ = static_cast<uint16_t>(x);
      if (!Fillable(static_cast<uint16_t>(x), y_)) continue;
      uint16_t start = static_cast<uint16_t>(x);
      while (start > view_.x1 && Fillable(start - 1, y_)) --start;
      PushRecord(start == view_.x1 ? kInnerRuns : kLeftExtension, start, right_limit_);
      direction_ = static_cast<int8_t>(-direction_);
      left_ = start;
      right_ = static_cast<uint16_t>(x);
      return true;
    }
    return false;
  }

  // The first run of row y' between the limits becomes the current span; what is left of the
  // row after it waits in a record.
  bool InnerRuns() {
    const uint16_t y2 = next_y_;
    uint32_t x = left_limit_;
    while (x <= right_limit_ && !Fillable(static_cast<uint16_t>(x), y2)) ++x;
    if (x > right_limit_) return false;
    const uint16_t start = static_cast<uint16_t>(x);
    while (x < right_limit_ && Fillable(static_cast<uint16_t>(x + 1), y2)) ++x;
    const uint16_t end = static_cast<uint16_t>(x);
    uint32_t rest = end + 2u;
    while (rest <= right_limit_ && !Fillable(static_cast<uint16_t>(rest), y2)) ++rest;
    if (rest <= right_limit_) PushRecord(kInnerRuns, static_cast<uint16_t>(rest), right_limit_);
    y_ = y2;
    left_ = start;
    right_ = end;
    return true;
  }

  Graphics& graphics_;
  MachineStack& stack_;
  const GraphicsRect view_;
  const uint8_t paint_, border_;
  const uint16_t base_;
  uint16_t y_ = 0, next_y_ = 0, left_ = 0, right_ = 0;
  uint16_t left_limit_ = 0, right_limit_ = 0;
  int8_t direction_ = 1;
};

}  // namespace

void PaintStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint point = ReadPoint(interpreter);
  uint8_t paint = graphics.Foreground();
  if (text.Accept(',')) paint = ReadColour(interpreter);
  uint8_t border = paint;
  if (text.Accept(',')) border = ReadColour(interpreter);
  text.RequireEndOfStatement();
  const ScaledPoint scaled = graphics.ScalePoint(point.x, point.y);
  const uint16_t x = graphics.ScreenX(scaled.x), y = graphics.ScreenY(scaled.y);
  if (!graphics.InView(x, y)) Raise(ErrorCode::kIllegalFunctionCall);
  PaintArea(graphics, interpreter.stack(), x, y, paint, border);
}

void PaintArea(Graphics& graphics, MachineStack& stack, uint16_t x, uint16_t y, uint8_t paint,
               uint8_t border) {
  AreaFill(graphics, stack, paint, border).Run(x, y);
}

}  // namespace basic
