// The "#" channel form selects a file; the "%" form is refused until the serial port exists.
#include "statements/device_forms.h"

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "files/file_table.h"

namespace basic {

bool SelectDeviceForm(Interpreter& interpreter, uint8_t direction) {
  TextScanner& text = interpreter.text();
  const uint8_t marker = text.Peek();
  if (marker == '#') {
    text.NextRaw();
    SelectFileForDirection(interpreter, direction);
    return true;
  }
  if (marker != '%') return false;
  text.NextRaw();
  interpreter.evaluator().EvaluateByte();
  Raise(ErrorCode::kIllegalFunctionCall);
}

}  // namespace basic
