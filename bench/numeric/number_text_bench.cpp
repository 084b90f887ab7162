// Speed of writing numbers as text (PRINT, STR$) and reading them back (VAL, INPUT).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

// Values as a program prints them: small integers, fractions, large and tiny magnitudes.
std::array<Number, 8> SampleNumbers() {
  return {Number::Of(int16_t{42}),
          Number::Of(Single::Of(0xAB, 0xAA, 0x2A, 0x7F)),   // 1/3
          Number::Of(Single::Of(0xDB, 0x0F, 0x49, 0x82)),   // pi
          Number::Of(Single::Of(0x00, 0x24, 0x74, 0x94)),   // 1E+06
          Number::Of(Single::Of(0x00, 0x00, 0x3C, 0x8E)),   // 12032
          Number::Of(Single::Of(0xBD, 0x37, 0x06, 0x6C)),   // about 1E-06
          Number::Of(Single::Of(0x99, 0x76, 0x16, 0xFF)),   // about 1E+38
          Number::Of(Single::Of(0xCD, 0xCC, 0x4C, 0x7D))};  // .1
}

void FormatSingle(benchmark::State& state) {
  const auto numbers = SampleNumbers();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatNumber(numbers[i], SignBlank::kOn));
    i = (i + 1) % numbers.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatSingle)->Name("FormatNumberSingle");

void FormatDouble(benchmark::State& state) {
  std::array<Number, 8> numbers;
  const auto singles = SampleNumbers();
  for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = Number::Of(ToDouble(singles[i]));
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
    benchmark::DoNotOptimize(
        ScanNumber(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text), std::strlen(text))));
    i = (i + 1) % std::size(texts);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Scan)->Name("ScanNumber");

}  // namespace
}  // namespace basic
