// SQR by Newton steps from a first guess with the exponent halved.
#pragma once

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

// kIllegalFunctionCall for a negative x.
Single SingleSqr(Single x);
Double DoubleSqr(Double x);
// An integer argument is taken as a single.
template <typename Fail>
Number NumberSqr(Number x, Fail fail);
inline Number NumberSqr(Number x) { return NumberSqr(x, RaiseFailure{}); }
// SQR of a single with its failure noted in the result (numeric/failure.h).
Number SingleSqrNoted(Single x);

}  // namespace basic
