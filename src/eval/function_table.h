// The function-token dispatch tables: one handler per numeric function token (FF 80..B0) and
// per string function token (FF C0..D4), in token order, with the way each reads its frame.
#pragma once

#include <cstdint>

namespace basic {

class Evaluator;

// kFramed: the evaluator demands "(" before the handler and ")" after it; kOwnSyntax: the
// handler reads whatever follows the token itself.
enum class FunctionForm : uint8_t { kFramed, kOwnSyntax };

// Leaves its result in the Accumulator.
using NumericFunctionHandler = void (*)(Evaluator&);
// Writes its result at the temporary top (leaving the top itself alone) and returns the length.
using StringFunctionHandler = uint8_t (*)(Evaluator&);

struct NumericFunction {
  NumericFunctionHandler handler;
  FunctionForm form;
};
struct StringFunction {
  StringFunctionHandler handler;
  FunctionForm form;
};

// The entry of a function token; the token must lie in its table's range.
const NumericFunction& NumericFunctionFor(uint8_t token);
const StringFunction& StringFunctionFor(uint8_t token);

}  // namespace basic
