// Speed of writing numbers as text (PRINT, STR$) and reading them back (VAL, INPUT).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "numeric/format_number.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

std::span<const uint8_t> Text(const char* text) {
  return {reinterpret_cast<const uint8_t*>(text), std::strlen(text)};
}

// Values as a program prints them: small integers, fractions, large and tiny magnitudes.
std::array<Number, 8> SampleNumbers(TypeCode type) {
  const char* texts[] = {"42", "0.333333", "3.141593", "1E6", "12032", "1E-6", "1E38", ".1"};
  std::array<Number, 8> numbers;
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = ScanNumber(Text(texts[i]), type).value;
  numbers[0] = Number::Of(int16_t{42});
  return numbers;
}

void FormatSingle(benchmark::State& state) {
  const auto numbers = SampleNumbers(TypeCode::kSingle);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatNumber(numbers[i], SignBlank::kOn));
    i = (i + 1) % numbers.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatSingle)->Name("FormatNumberSingle");

void FormatDouble(benchmark::State& state) {
  const auto numbers = SampleNumbers(TypeCode::kDouble);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatNumber(numbers[i], SignBlank::kOn));
    i = (i + 1) % numbers.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatDouble)->Name("FormatNumberDouble");

void Scan(benchmark::State& state) {
  const char* texts[] = {"42", "3.14159", "1E+06", ".333333", "12345.678", "1.5E-10"};
  size_t i = 0;
  for (auto _ : state) {
    const char* text = texts[i];
    benchmark::DoNotOptimize(ScanNumber(Text(text)));
    i = (i + 1) % std::size(texts);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Scan)->Name("ScanNumber");

}  // namespace
}  // namespace basic
