// The statements of the graphics state: PSET, PRESET, COLOR, WINDOW, VIEW and CLS (whose form
// 1 fills the view), and their dispatch-table entries.
#include "console/console.h"
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "core/text_items.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"

namespace basic {

namespace {

// PSET (x, y) [, colour]: a comma must have a colour behind it.
void PsetStatement(Interpreter& interpreter) {
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint point = ReadPoint(interpreter);
  uint8_t colour = graphics.Foreground();
  if (interpreter.text().Accept(',')) colour = ReadColour(interpreter);
  interpreter.text().RequireEndOfStatement();
  graphics.PlotPixel(graphics.ScalePoint(point.x, point.y), colour);
  graphics.SetLastPoint(point.x, point.y);
}

// PRESET (x, y): the background colour, nothing after the point.
void PresetStatement(Interpreter& interpreter) {
  Graphics& graphics = interpreter.graphics();
  const ScaledPoint point = ReadPoint(interpreter);
  interpreter.text().RequireEndOfStatement();
  graphics.PlotPixel(graphics.ScalePoint(point.x, point.y), graphics.Background());
  graphics.SetLastPoint(point.x, point.y);
}

// COLOR fg [, bg] or COLOR , bg: whatever follows the second value is passed over.
void ColorStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  if (text.AtEndOfStatement()) Raise(ErrorCode::kSyntaxError);
  uint8_t foreground = graphics.Foreground(), background = graphics.Background();
  if (text.Peek() != ',') foreground = ReadColour(interpreter);
  if (text.Accept(',')) {
    background = ReadColour(interpreter);
    const auto items = WorkAreaItems(interpreter.work_area());
    while (!text.AtEndOfStatement()) text.set_position(items.ItemEnd(text.position()));
  }
  text.RequireEndOfStatement();
  interpreter.work_area().SetWord(work_area::kColorPair,
                                  static_cast<uint16_t>(foreground | background << 8));
  interpreter.console().ConsoleSetColors(foreground, background);
}

// WINDOW (x1, y1)-(x2, y2): a rectangle of no width or height is refused.
void WindowStatement(Interpreter& interpreter) {
  const GraphicsRect window = ReadRect(interpreter);
  interpreter.text().RequireEndOfStatement();
  if (window.x1 == window.x2 || window.y1 == window.y2) Raise(ErrorCode::kIllegalFunctionCall);
  interpreter.graphics().SetWindow(window);
}

// VIEW (x1, y1)-(x2, y2) [, fill] [, frame]: on the screen and not flat; then the fill of every
// row and the frame around it, a value left out meaning neither.
void ViewStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Graphics& graphics = interpreter.graphics();
  const GraphicsRect view = ReadRect(interpreter);
  int fill = -1, frame = -1;
  if (text.Accept(',')) {
    if (ValueFollows(interpreter)) fill = ReadColour(interpreter);
    if (text.Accept(',') && ValueFollows(interpreter)) frame = ReadColour(interpreter);
  }
  text.RequireEndOfStatement();
  if (view.x1 == view.x2 || view.y1 == view.y2 || view.x2 >= Graphics::kScreenWidth ||
      view.y2 >= Graphics::kScreenHeight) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  graphics.SetView(view);
  if (fill >= 0) graphics.FillRect(graphics.view(), static_cast<uint8_t>(fill));
  if (frame >= 0) graphics.FrameView(static_cast<uint8_t>(frame));
}

// CLS [n]: 0 (or nothing) clears the text screen; 1 fills the graphics view with the
// background colour and leaves the text screen alone.
void ClsStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.AtEndOfStatement()) {
    interpreter.console().ConsoleClearScreen();
    return;
  }
  const uint8_t n = interpreter.evaluator().EvaluateByte();
  if (n > 1) Raise(ErrorCode::kIllegalFunctionCall);
  text.RequireEndOfStatement();
  if (n == 0) {
    interpreter.console().ConsoleClearScreen();
    return;
  }
  Graphics& graphics = interpreter.graphics();
  graphics.FillRect(graphics.view(), graphics.Background());
}

}  // namespace

void RegisterGraphicsStatements(DispatchTables& tables) {
  tables.prefixed_statements[token::fn::kPset] = PsetStatement;
  tables.prefixed_statements[token::fn::kPreset] = PresetStatement;
  tables.prefixed_statements[token::fn::kColor] = ColorStatement;
  tables.prefixed_statements[token::fn::kWindow] = WindowStatement;
  tables.prefixed_statements[token::fn::kView] = ViewStatement;
  tables.statements[token::kCls] = ClsStatement;
  tables.statements[token::kCircle] = CircleStatement;
  tables.statements[token::kPaint] = PaintStatement;
  tables.statements[token::kSymbol] = SymbolStatement;
  tables.statements[token::kGcursor] = GcursorStatement;
  tables.statements[token::kHcopy] = HcopyStatement;
}

}  // namespace basic
