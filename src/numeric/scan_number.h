// Reading numbers from text: numeric constants in program lines, VAL, INPUT and READ items,
// and the plain unsigned line numbers of commands and start-up options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "numeric/failure.h"
#include "numeric/number.h"

namespace basic {

// How a constant was written; the tokenizer stores hexadecimal and octal integers under their
// own marker bytes.
enum class NumberForm : uint8_t { kDecimal, kHexadecimal, kOctal };

struct ScannedNumber {
  Number value;
  size_t length = 0;  // bytes taken from the text, leading blanks and signs included
  NumberForm form = NumberForm::kDecimal;
};

// Reads one number at the start of `text` (the span's end acts as the end of the text).
// Leading blanks are skipped, then either an &H / &O / & constant or prefix signs and a decimal
// number with optional fraction, E or D exponent, or %, ! or # suffix. With automatic typing
// the value is an integer, single or double by its digits; with a requested type (kInteger,
// kSingle or kDouble) the accumulation starts in that type and the result is converted to it.
// Fails with kOverflow, or kSyntaxError for a digit 8 or 9 in an octal constant. No digits at
// all gives the integer 0.
template <typename Fail>
ScannedNumber ScanNumber(std::span<const uint8_t> text, Fail fail);
inline ScannedNumber ScanNumber(std::span<const uint8_t> text) {
  return ScanNumber(text, RaiseFailure{});
}
ScannedNumber ScanNumber(std::span<const uint8_t> text, TypeCode requested);

struct ScannedLineNumber {
  uint16_t value = 0;
  size_t length = 0;  // digits taken
};

// Decimal digits only, from the first byte (no blanks skipped), up to the first non-digit.
// No digits gives 0; a value above 65535 raises kOverflow.
ScannedLineNumber ScanLineNumber(std::span<const uint8_t> text);

}  // namespace basic
