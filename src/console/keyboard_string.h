// The keyboard part of INPUT$: characters read one by one into a temporary string.
#pragma once

#include <cstdint>

namespace basic {

class Evaluator;

// `count` keys, waiting for each, written at the temporary top; Break stops the program
// unless break polling is off. Returns the length.
uint8_t ReadKeysAsString(Evaluator& evaluator, uint8_t count);

}  // namespace basic
