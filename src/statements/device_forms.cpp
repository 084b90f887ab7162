// The "#" and "%" channel forms, refused until files and the serial port can be opened.
#include "statements/device_forms.h"

#include "core/interpreter.h"
#include "eval/evaluator.h"

namespace basic {

void RejectDeviceForm(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const uint8_t marker = text.Peek();
  if (marker != '#' && marker != '%') return;
  text.NextRaw();
  interpreter.evaluator().EvaluateByte();
  Raise(marker == '#' ? ErrorCode::kBadFileNumber : ErrorCode::kIllegalFunctionCall);
}

}  // namespace basic
