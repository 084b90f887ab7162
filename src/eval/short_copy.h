// Copies of a few bytes between places that do not overlap, as strings of the string space
// mostly are: overlapping word moves for up to 32 bytes, the library copy beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace basic {

// Copies `count` bytes from `from` to `to`; the two runs must not overlap. A short string is a
// few word loads and stores, which the inlined block copy of a variable count is not.
[[gnu::always_inline]] inline void CopyShortBytes(uint8_t* to, const uint8_t* from, size_t count) {
  if (count >= 8) {
    if (count > 32) {
      std::memcpy(to, from, count);
      return;
    }
    // Words from the start and words up to the end: together they cover the 8 to 32 bytes,
    // some twice, with the same values.
    uint64_t head;
    uint64_t tail;
    if (count > 16) {
      uint64_t second;
      uint64_t before_tail;
      std::memcpy(&second, from + 8, 8);
      std::memcpy(&before_tail, from + count - 16, 8);
      std::memcpy(to + 8, &second, 8);
      std::memcpy(to + count - 16, &before_tail, 8);
    }
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
    return;
  }
  if (count >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
    return;
  }
  if (count != 0) {
    // One to three bytes: the first, the middle and the last, some of them the same byte.
    const uint8_t first = from[0];
    const uint8_t middle = from[count / 2];
    const uint8_t last = from[count - 1];
    to[0] = first;
    to[count / 2] = middle;
    to[count - 1] = last;
  }
}

}  // namespace basic
