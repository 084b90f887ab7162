// RND and RANDOMIZE: a 16-bit linear congruential seed that the interpreter owns.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

// 1 when the interpreter starts; RUN, NEW and CLEAR leave it alone.
struct RandomSeed {
  uint16_t value = 1;
};

// RND without an argument: advances the seed and returns seed / 65537 as a single.
Single RandomNext(RandomSeed& seed);
// RND(x): x = 0 repeats the current value, x < 0 restarts the sequence (seed 1) and advances,
// x > 0 advances.
Single RandomWithArgument(RandomSeed& seed, Number x);
// RANDOMIZE n: adds n to the seed modulo 65536.
void Randomize(RandomSeed& seed, int16_t n);

}  // namespace basic
