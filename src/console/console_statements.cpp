// The statements of the console folder and their dispatch-table entries: LOCATE, BEEP,
// WIDTH and KEY (function-key texts and their listings).
#include <optional>
#include <string>

#include "console/console.h"
#include "console/key_statement.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "numeric/conversion.h"

namespace basic {

namespace {

// Parts of these statements that belong to subsystems still to come raise this until they land.
constexpr ErrorCode kNotYetAvailable = ErrorCode::kIllegalFunctionCall;

// LOCATE row, column [, cursor]: every check is made before anything changes.
void LocateStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Console& console = interpreter.console();
  Evaluator& evaluator = interpreter.evaluator();
  const uint8_t row = evaluator.EvaluateByte();
  if (row == 0 || row > console.ScreenHeight()) Raise(ErrorCode::kPositionNotOnScreen);
  const uint8_t column = evaluator.EvaluateCommaByte();
  if (column == 0 || column > console.ScreenWidth()) Raise(ErrorCode::kPositionNotOnScreen);
  std::optional<uint8_t> cursor;
  if (text.Accept(',')) cursor = evaluator.EvaluateByte();
  text.RequireEndOfStatement();
  if (cursor) {
    if (*cursor == 0) {
      console.ConsoleHideCursor();
    } else {
      console.ConsoleShowCursor();
    }
  }
  console.ConsoleSetCursor(row, column);
}

void BeepStatement(Interpreter& interpreter) {
  interpreter.text().RequireEndOfStatement();
  interpreter.console().ConsoleBell();
}

// WIDTH n: the printer's line width, 30..255 (255: no automatic line break).
void WidthStatement(Interpreter& interpreter) {
  const uint8_t width = interpreter.evaluator().EvaluateByte();
  interpreter.text().RequireEndOfStatement();
  if (width < Printer::kMinimumWidth) Raise(ErrorCode::kIllegalFunctionCall);
  interpreter.printer().SetPrinterWidth(width);
}

// KEY n, text. Every fault of the form is a Syntax error, a numeric overflow of n included.
void DefineKeyStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  if (evaluator.EvaluateAny() == TypeCode::kString) Raise(ErrorCode::kSyntaxError);
  int key = 0;
  try {
    key = ToInteger(evaluator.accumulator().value());
  } catch (const BasicError& error) {
    if (error.code != ErrorCode::kOverflow) throw;
    Raise(ErrorCode::kSyntaxError);
  }
  if (key < 1 || key > Keyboard::kFunctionKeys) Raise(ErrorCode::kSyntaxError);
  text.Expect(',');
  if (evaluator.EvaluateAny() != TypeCode::kString) Raise(ErrorCode::kSyntaxError);
  const StringResult& result = evaluator.string_result();
  std::string bytes(result.length, '\0');
  interpreter.memory().CopyOut(result.segment, result.offset,
                               reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  text.RequireEndOfStatement();
  interpreter.keyboard().DefineKey(key, bytes);
}

}  // namespace

// KEY: trap control, the listings, or a key's text (the key-definition files are the file
// layer's).
void KeyStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint8_t next = text.Peek();
  switch (next) {
    case '(':
    case token::kOff:
    case token::kOn:
    case token::kStop:
      Raise(kNotYetAvailable);  // key trapping comes with the event traps
    case token::kList:
    case token::kLlist: {
      text.Next();
      text.RequireEndOfStatement();
      Keyboard& keyboard = interpreter.keyboard();
      const bool done = next == token::kList ? keyboard.ListKeys() : keyboard.ListKeysToPrinter();
      if (!done) {
        // Ctrl-C ended the listing: a beep, and the program stops without a message.
        interpreter.console().ConsoleBell();
        interpreter.execution().Stop();
      }
      return;
    }
    default:
      DefineKeyStatement(interpreter);
      return;
  }
}

void RegisterConsoleStatements(DispatchTables& tables) {
  tables.statements[token::kLocate] = LocateStatement;
  tables.statements[token::kBeep] = BeepStatement;
  tables.statements[token::kWidth] = WidthStatement;
  tables.statements[token::kKey] = KeyStatement;
}

}  // namespace basic
