// The limit test after a FOR loop's single-precision step by 1.0 on a whole-number loop variable
// (numeric/whole_increment.h), done on the host integers: for these values the comparison
// reduces to one unsigned test, so it gives the answer the general compare gives.
#pragma once

#include <cstdint>

#include "numeric/number.h"
#include "numeric/whole_increment.h"

namespace basic {

// The termination test of a positive non-zero single against `limit`, ordered as SingleCompare
// orders them: a limit with its sign bit set is below it (negative, or a zero with the sign
// set); otherwise two non-negative singles compare as their bits read as unsigned numbers.
// Equal goes on; a positive step ends above the limit, a negative one below it.
inline bool PassedLimitFromPositive(uint32_t positive, uint32_t limit, bool negative_step) {
  const bool limit_below = (limit & Single::kSignBit) != 0;
  if (!negative_step) [[likely]] {
    if (limit_below) return true;
    return positive > limit;
  }
  return !limit_below && positive < limit;
}

}  // namespace basic
