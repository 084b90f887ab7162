// PAINT's span records against the stack limit: a record needs the stack pointer at 60h or
// above; running out is error 7 with the pixels painted so far kept and the pointer restored.
#include <gtest/gtest.h>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "graphics/graphics.h"
#include "graphics/line_drawing.h"
#include "graphics/paint.h"
#include "platform/machine.h"

namespace basic {
namespace {

class PaintStackTest : public ::testing::Test {
 protected:
  PaintStackTest() : interpreter_(machine_) { interpreter_.stack().SetSegment(0x9000); }

  // Paints from (10, 100) in `colour` up to colour 5 with the stack pointer at `pointer`; the
  // error code, or kBreak (0) when it finished.
  ErrorCode PaintWith(uint16_t pointer, uint8_t colour = 3) {
    interpreter_.stack().set_pointer(pointer);
    try {
      PaintArea(graphics(), interpreter_.stack(), 10, 100, colour, 5);
    } catch (const BasicError& error) {
      return error.code;
    }
    return ErrorCode::kBreak;
  }
  Graphics& graphics() { return interpreter_.graphics(); }

  Machine machine_;
  Interpreter interpreter_;
};

TEST_F(PaintStackTest, TheFirstRecordNeedsThePointerAtTheLimit) {
  EXPECT_EQ(PaintWith(0x5F), ErrorCode::kOutOfMemory);
  EXPECT_EQ(interpreter_.stack().pointer(), 0x5F);
  EXPECT_EQ(graphics().ReadPixel(10, 100), 0);    // the record comes before the first fill
  EXPECT_EQ(PaintWith(0x60), ErrorCode::kBreak);  // one record paints the empty screen
  EXPECT_EQ(interpreter_.stack().pointer(), 0x60);
  EXPECT_EQ(graphics().ReadPixel(0, 0), 3);
  EXPECT_EQ(graphics().ReadPixel(639, 199), 3);
}

TEST_F(PaintStackTest, ASecondRecordBelowTheLimitStopsTheFillWhereItIs) {
  // A wall above the start row splits row 99 into two runs: the second waits in a record.
  DrawLine(graphics(), {320, 0}, {320, 99}, 5);
  EXPECT_EQ(PaintWith(0x60), ErrorCode::kOutOfMemory);
  EXPECT_EQ(interpreter_.stack().pointer(), 0x60);
  EXPECT_EQ(graphics().ReadPixel(10, 100), 3);  // the start row was painted
  EXPECT_EQ(graphics().ReadPixel(10, 99), 0);   // the row of the two runs was not
  EXPECT_EQ(PaintWith(0x68, 6), ErrorCode::kBreak);  // room for the two records
  EXPECT_EQ(graphics().ReadPixel(10, 0), 6);
  EXPECT_EQ(graphics().ReadPixel(600, 0), 6);
  EXPECT_EQ(graphics().ReadPixel(10, 100), 6);
  EXPECT_EQ(graphics().ReadPixel(320, 50), 5);
}

}  // namespace
}  // namespace basic
