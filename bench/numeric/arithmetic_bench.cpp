// Speed of the floating-point operations the evaluator's inner loop runs on: single and
// double add, multiply and divide over a spread of operands.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "numeric/double_arithmetic.h"
#include "numeric/single_arithmetic.h"

namespace basic {
namespace {

constexpr size_t kOperands = 1024;

// Operands of mixed signs and nearby exponents, so that adds both carry and cancel.
template <typename Float, typename Word, int kExponentShift>
std::array<Float, kOperands> MakeOperands(uint64_t seed) {
  std::array<Float, kOperands> operands{};
  uint64_t state = seed;
  for (Float& operand : operands) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const Word exponent = 0x78 + (state >> 59);
    const Word mantissa_and_sign =
        static_cast<Word>(state >> 8) & ((Word{1} << kExponentShift) - 1);
    operand = Float{exponent << kExponentShift | mantissa_and_sign};
  }
  return operands;
}

template <typename Float, typename Word, int kExponentShift, Float (*kOperation)(Float, Float)>
void BenchmarkOperation(benchmark::State& state) {
  const auto left = MakeOperands<Float, Word, kExponentShift>(1);
  const auto right = MakeOperands<Float, Word, kExponentShift>(2);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kOperation(left[i], right[i]));
    i = (i + 1) % kOperands;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BenchmarkOperation<Single, uint32_t, 24, SingleAdd>)->Name("SingleAdd");
BENCHMARK(BenchmarkOperation<Single, uint32_t, 24, SingleMultiply>)->Name("SingleMultiply");
BENCHMARK(BenchmarkOperation<Single, uint32_t, 24, SingleDivide>)->Name("SingleDivide");
BENCHMARK(BenchmarkOperation<Double, uint64_t, 56, DoubleAdd>)->Name("DoubleAdd");
BENCHMARK(BenchmarkOperation<Double, uint64_t, 56, DoubleMultiply>)->Name("DoubleMultiply");
BENCHMARK(BenchmarkOperation<Double, uint64_t, 56, DoubleDivide>)->Name("DoubleDivide");

}  // namespace
}  // namespace basic
