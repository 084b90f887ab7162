// SQR by Newton steps from a first guess with the exponent halved.
#pragma once

#include "numeric/number.h"

namespace basic {

// kIllegalFunctionCall for a negative x.
Single SingleSqr(Single x);
Double DoubleSqr(Double x);
// An integer argument is taken as a single.
Number NumberSqr(Number x);

}  // namespace basic
