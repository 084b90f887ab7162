// Stepping over tokenized text item by item to the end of a statement or of the line.
#include "engine/statement_skip.h"

#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/tokens.h"
#include "core/text_items.h"

namespace basic {

// `position` must stand on the first byte of an item, because each step adds a whole item's length
// to it. The result is the terminator itself, not the byte after it, and a start already on a
// terminator comes back unchanged.
uint16_t StatementEndFrom(Interpreter& interpreter, uint16_t position, bool stop_at_else) {
  WorkArea& work_area = interpreter.work_area();
  for (uint8_t byte = work_area.Byte(position);
       byte != ':' && byte != token::kEndOfLine && !(stop_at_else && byte == token::kElse);
       byte = work_area.Byte(position)) {
    position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
  }
  return position;
}

uint16_t LineEndFrom(Interpreter& interpreter, uint16_t position) {
  WorkArea& work_area = interpreter.work_area();
  // ":" and ELSE are stepped over like other items here, so later statements on the line are
  // passed too.
  for (uint8_t byte = work_area.Byte(position); byte != token::kEndOfLine;
       byte = work_area.Byte(position)) {
    // This test comes before the item step because a comment's text is not made of items that
    // could be measured one by one.
    if (byte == token::kRem || byte == '\'') {
      position = static_cast<uint16_t>(WorkAreaItems(work_area).CommentEnd(position));
      break;
    }
    position = static_cast<uint16_t>(position + TextItemLength(interpreter, position));
  }
  return position;
}

}  // namespace basic
