// The statements execution passes over: REM and its apostrophe form, DATA, ELSE outside the
// branch taken, COMMON (whose names matter only to CHAIN), SCREEN, SOUND and PLAY; and the
// keywords that cannot begin a statement.
#include <cstdint>

#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/tokens.h"
#include "engine/engine_statements.h"
#include "engine/statement_skip.h"
#include "core/text_items.h"

namespace basic {

// The comment is text up to the carriage return.
void RemStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  text.set_position(
      static_cast<uint16_t>(WorkAreaItems(interpreter.work_area()).CommentEnd(text.position())));
}

// The items are read by READ; execution goes on at the ":" or carriage return that ends them.
void DataStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  text.set_position(
      static_cast<uint16_t>(WorkAreaItems(interpreter.work_area()).DataEnd(text.position())));
}

// Met as a statement, ELSE ends the branch of an IF that was taken: the rest of the line is
// the other branch.
void ElseStatement(Interpreter& interpreter) {
  if (!interpreter.work_area().IfFlag()) Raise(ErrorCode::kSyntaxError);
  TextScanner& text = interpreter.text();
  text.set_position(LineEndFrom(interpreter, text.position()));
}

void CommonStatement(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  TextScanner& text = interpreter.text();
  uint16_t position = text.position();
  for (uint8_t byte = work_area.Byte(position);
       byte != ':' && byte != token::kEndOfLine && byte != token::kThen && byte != token::kElse;
       byte = work_area.Byte(position)) {
    position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
  }
  text.set_position(position);
}

void IgnoredStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  uint16_t position = StatementEndFrom(interpreter, text.position(), true);
  if (interpreter.work_area().Byte(position) == token::kElse) {
    position = LineEndFrom(interpreter, position);
  }
  text.set_position(position);
}

void SyntaxErrorStatement(Interpreter& /*interpreter*/) { Raise(ErrorCode::kSyntaxError); }

}  // namespace basic
