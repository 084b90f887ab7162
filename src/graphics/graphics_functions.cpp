// The graphics functions: COLOR(x, y), POINT(v, n), VIEW(n), WINDOW(n), and PSET and PRESET
// without an argument, with their dispatch-table entries.
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"

namespace basic {

namespace {

// COLOR(x, y): the colour of a screen pixel, no window mapping.
void FunctionColor(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  text.Expect('(');
  const uint16_t x = static_cast<uint16_t>(evaluator.EvaluateInteger());
  text.Expect(',');
  const uint16_t y = static_cast<uint16_t>(evaluator.EvaluateInteger());
  text.Expect(')');
  if (x >= Graphics::kScreenWidth || y >= Graphics::kScreenHeight) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  evaluator.accumulator().SetInteger(interpreter.graphics().ReadPixel(x, y));
}

// POINT(v, n): 0 and 1 map a logical x or y onto the screen (the result must lie on it),
// 2 and 3 take a screen x or y back to logical units.
void FunctionPoint(Evaluator& evaluator) {
  Graphics& graphics = evaluator.interpreter().graphics();
  const uint16_t v = ReadCoordinate(evaluator.interpreter());
  const uint8_t n = evaluator.EvaluateCommaByte();
  uint16_t result = 0;
  switch (n) {
    case 0:
      result = graphics.ScreenX(graphics.ScaleX(v));
      if (result >= Graphics::kScreenWidth) Raise(ErrorCode::kIllegalFunctionCall);
      break;
    case 1:
      result = graphics.ScreenY(graphics.ScaleY(v));
      if (result >= Graphics::kScreenHeight) Raise(ErrorCode::kIllegalFunctionCall);
      break;
    case 2:
      result = graphics.LogicalX(v);
      break;
    case 3:
      result = graphics.LogicalY(v);
      break;
    default:
      Raise(ErrorCode::kIllegalFunctionCall);
  }
  evaluator.accumulator().SetInteger(static_cast<int16_t>(result));
}

// The corner coordinate n (0..3: x1, y1, x2, y2) of a rectangle.
int16_t Corner(const GraphicsRect& rect, uint8_t n) {
  switch (n) {
    case 0:
      return static_cast<int16_t>(rect.x1);
    case 1:
      return static_cast<int16_t>(rect.y1);
    case 2:
      return static_cast<int16_t>(rect.x2);
    case 3:
      return static_cast<int16_t>(rect.y2);
    default:
      Raise(ErrorCode::kIllegalFunctionCall);
  }
}

void FunctionView(Evaluator& evaluator) {
  const uint8_t n = evaluator.EvaluateByte();
  evaluator.accumulator().SetInteger(Corner(evaluator.interpreter().graphics().view(), n));
}

void FunctionWindow(Evaluator& evaluator) {
  const uint8_t n = evaluator.EvaluateByte();
  evaluator.accumulator().SetInteger(Corner(evaluator.interpreter().graphics().window(), n));
}

// PSET and PRESET as functions: the current foreground and background colours.
void FunctionPset(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(evaluator.interpreter().graphics().Foreground());
}

void FunctionPreset(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(evaluator.interpreter().graphics().Background());
}

}  // namespace

void RegisterGraphicsFunctions(DispatchTables& tables) {
  auto numeric = [&](uint8_t token) -> NumericFunction& {
    return tables.numeric_functions[token - token::fn::kFirstNumeric];
  };
  numeric(token::fn::kPoint) = {FunctionPoint, FunctionForm::kFramed};
  numeric(token::fn::kView) = {FunctionView, FunctionForm::kFramed};
  numeric(token::fn::kWindow) = {FunctionWindow, FunctionForm::kFramed};
  numeric(token::fn::kColor) = {FunctionColor, FunctionForm::kOwnSyntax};
  numeric(token::fn::kPreset) = {FunctionPreset, FunctionForm::kOwnSyntax};
  numeric(token::fn::kPset) = {FunctionPset, FunctionForm::kOwnSyntax};
}

}  // namespace basic
