// RND and RANDOMIZE over the 16-bit seed.
#include "numeric/random.h"

#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"

namespace basic {
namespace {

constexpr Single kSeedDivisor = Single::Of(0x80, 0x00, 0x00, 0x91);  // 65537

// seed x 2053 + 13849 modulo 65536, never leaving the seed at 0.
void Advance(RandomSeed& seed) {
  do {
    seed.value = static_cast<uint16_t>(seed.value * 2053u + 13849u);
  } while (seed.value == 0);
}

Single CurrentValue(const RandomSeed& seed) {
  return SingleDivide(SingleFromUnsignedWord(seed.value), kSeedDivisor);
}

}  // namespace

Single RandomNext(RandomSeed& seed) {
  Advance(seed);
  return CurrentValue(seed);
}

Single RandomWithArgument(RandomSeed& seed, Number x) {
  if (x.IsZero()) return CurrentValue(seed);
  if (x.IsNegative()) seed.value = 1;
  return RandomNext(seed);
}

void Randomize(RandomSeed& seed, int16_t n) {
  seed.value = static_cast<uint16_t>(seed.value + static_cast<uint16_t>(n));
}

}  // namespace basic
