// The shape of a finished compiled expression: the runner it takes.
#pragma once

#include "accel/compiled_expression.h"

namespace basic {

// Decides `compiled`'s shape (ExpressionShape) and its lookup-mode byte from its steps.
void DecideShape(CompiledExpression& compiled);

}  // namespace basic
