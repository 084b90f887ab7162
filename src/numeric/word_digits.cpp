// Decimal, hexadecimal and octal digits of a 16-bit value.
#include "numeric/word_digits.h"

namespace basic {
namespace {

// Digits in the given base, most significant first, without leading zeros.
WordDigits DigitsInBase(uint16_t value, unsigned base) {
  static constexpr char kDigitCharacters[] = "0123456789ABCDEF";
  WordDigits result;
  uint8_t reversed[8];
  int count = 0;
  unsigned rest = value;
  do {
    reversed[count++] = static_cast<uint8_t>(kDigitCharacters[rest % base]);
    rest /= base;
  } while (rest != 0);
  for (int i = 0; i < count; ++i) result.bytes[i] = reversed[count - 1 - i];
  result.length = static_cast<uint8_t>(count);
  return result;
}

}  // namespace

WordDigits DecimalWordDigits(uint16_t value) { return DigitsInBase(value, 10); }
WordDigits HexWordDigits(uint16_t value) { return DigitsInBase(value, 16); }
WordDigits OctalWordDigits(uint16_t value) { return DigitsInBase(value, 8); }

}  // namespace basic
