// Speed of the transcendental functions on the arguments a loop like K=K+1: A=K^2: B=LOG(K):
// C=SIN(K) feeds them: the whole numbers 1..1000 as singles, and the same as doubles.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/exponential.h"
#include "numeric/single_arithmetic.h"
#include "numeric/trigonometry.h"

namespace basic {
namespace {

constexpr size_t kArguments = 1000;

std::array<Single, kArguments> WholeSingles() {
  std::array<Single, kArguments> values{};
  for (size_t i = 0; i < kArguments; ++i)
    values[i] = SingleFromInteger(static_cast<int16_t>(i + 1));
  return values;
}

std::array<Double, kArguments> WholeDoubles() {
  std::array<Double, kArguments> values{};
  for (size_t i = 0; i < kArguments; ++i)
    values[i] = DoubleFromInteger(static_cast<int16_t>(i + 1));
  return values;
}

template <typename Float, Float (*kFunction)(Float)>
void BenchmarkFunction(benchmark::State& state, const std::array<Float, kArguments>& arguments) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kFunction(arguments[i]));
    i = i + 1 == kArguments ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

template <Single (*kFunction)(Single)>
void SingleFunction(benchmark::State& state) {
  BenchmarkFunction<Single, kFunction>(state, WholeSingles());
}

template <Double (*kFunction)(Double)>
void DoubleFunction(benchmark::State& state) {
  BenchmarkFunction<Double, kFunction>(state, WholeDoubles());
}

// K ^ 2 through the power routine.
void SingleSquare(benchmark::State& state) {
  const auto arguments = WholeSingles();
  const Single two = SingleFromInteger(2);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SinglePowerOfPositive(arguments[i], two));
    i = i + 1 == kArguments ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// K ^ 2 through the operator, the exponent the integer constant 2 as a program writes it.
void OperatorSquare(benchmark::State& state) {
  const auto arguments = WholeSingles();
  const Number two = Number::Of(int16_t{2});
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberPower(Number::Of(arguments[i]), two));
    i = i + 1 == kArguments ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void DoubleSquare(benchmark::State& state) {
  const auto arguments = WholeDoubles();
  const Double two = DoubleFromInteger(2);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DoublePowerOfPositive(arguments[i], two));
    i = i + 1 == kArguments ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// EXP of small arguments, so that the result stays in range: 1/1000 .. 1 in steps of 1/1000.
template <typename Float, Float (*kFunction)(Float)>
void BenchmarkExp(benchmark::State& state, const std::array<Float, kArguments>& wholes,
                  Float (*divide)(Float, Float), Float thousand) {
  std::array<Float, kArguments> arguments{};
  for (size_t i = 0; i < kArguments; ++i) arguments[i] = divide(wholes[i], thousand);
  BenchmarkFunction<Float, kFunction>(state, arguments);
}

void SingleExpBench(benchmark::State& state) {
  BenchmarkExp<Single, SingleExp>(state, WholeSingles(), SingleDivide, SingleFromInteger(1000));
}

void DoubleExpBench(benchmark::State& state) {
  BenchmarkExp<Double, DoubleExp>(state, WholeDoubles(), DoubleDivide, DoubleFromInteger(1000));
}

BENCHMARK(SingleSquare)->Name("SinglePower/K^2");
BENCHMARK(OperatorSquare)->Name("NumberPower/K^2");
BENCHMARK(SingleFunction<SingleLog>)->Name("SingleLog");
BENCHMARK(SingleFunction<SingleSin>)->Name("SingleSin");
BENCHMARK(SingleFunction<SingleAtn>)->Name("SingleAtn");
BENCHMARK(SingleExpBench)->Name("SingleExp");
BENCHMARK(DoubleSquare)->Name("DoublePower/K^2");
BENCHMARK(DoubleFunction<DoubleLog>)->Name("DoubleLog");
BENCHMARK(DoubleFunction<DoubleSin>)->Name("DoubleSin");
BENCHMARK(DoubleFunction<DoubleAtn>)->Name("DoubleAtn");
BENCHMARK(DoubleExpBench)->Name("DoubleExp");

}  // namespace
}  // namespace basic
