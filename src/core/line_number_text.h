// Decimal text of a line number, as the trace marks and the " in " of messages show it.
#pragma once

#include <array>
#include <cstdint>

namespace basic {

struct LineNumberText {
  std::array<uint8_t, 5> digits{};
  uint8_t length = 0;
};

constexpr LineNumberText LineNumberDigits(uint16_t number) {
  std::array<uint8_t, 5> reversed{};
  uint8_t count = 0;
  do {
    reversed[count++] = static_cast<uint8_t>('0' + number % 10);
    number = static_cast<uint16_t>(number / 10);
  } while (number != 0);
  LineNumberText text;
  for (uint8_t i = 0; i < count; ++i) text.digits[i] = reversed[count - 1 - i];
  text.length = count;
  return text;
}

}  // namespace basic
