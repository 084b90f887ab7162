// The evaluator's function table, for what its entries tell of the functions apart from the
// handlers: the compiled forms take the pure numeric functions from it.
#pragma once

#include <cstdint>

#include "core/dispatch.h"

namespace basic {

// The result kind of the numeric function `token` (see NumericResult); kNotPure for every
// function with side effects, of strings, or owned by another folder.
NumericResult NumericResultOf(uint8_t token);

}  // namespace basic
