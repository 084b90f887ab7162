// IF condition THEN/GOTO ... [ELSE ...]: a true condition runs the rest of the line (an ELSE
// then ends the statement); a false one scans forward for the ELSE of this IF, counting the
// IFs nested in between.
#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/text_items.h"
#include "core/tokens.h"
#include "statements/if_branches.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace if_branches {

void TakeThen(Interpreter& interpreter, uint8_t keyword) {
  if (keyword == token::kGoto || IsLineReference(interpreter.text().Peek())) {
    GotoStatement(interpreter);
  }
}

uint16_t FindElse(Interpreter& interpreter, uint16_t position) {
  WorkArea& work_area = interpreter.work_area();
  int nesting = 0;
  for (;;) {
    const uint8_t byte = work_area.Byte(position);
    if (byte == token::kEndOfLine) return position;
    if (byte == token::kRem || byte == '\'') {
      return static_cast<uint16_t>(WorkAreaItems(work_area).CommentEnd(position));
    }
    position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
    if (byte == token::kIf) {
      // Past the nested IF's condition to its THEN or GOTO.
      for (uint8_t next = work_area.Byte(position); next != token::kThen && next != token::kGoto;
           next = work_area.Byte(position)) {
        if (next == token::kEndOfLine) Raise(ErrorCode::kSyntaxError);
        position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
      }
      ++nesting;
    } else if (byte == token::kElse) {
      if (nesting == 0) return position;
      --nesting;
    }
  }
}

}  // namespace if_branches

void IfStatement(Interpreter& interpreter) {
  namespace ib = if_branches;
  const bool condition = ib::IfCondition(interpreter);
  const uint8_t keyword = ib::IfKeyword(interpreter);
  if (condition) {
    ib::TakeThen(interpreter, keyword);
  } else {
    ib::TakeElse(interpreter, ib::FindElse(interpreter, interpreter.text().position()));
  }
}

}  // namespace basic
