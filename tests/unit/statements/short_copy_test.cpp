// The short copy against the library copy: every length up to past its word cases, at every
// alignment of source and destination within a word, leaving the bytes around the run alone.
#include "eval/short_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace basic {
namespace {

TEST(ShortCopyTest, CopiesExactlyTheRunAtEveryLengthAndAlignment) {
  std::array<uint8_t, 96> source;
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t count = 0; count <= 40; ++count) {
    for (size_t from = 0; from < 8; ++from) {
      for (size_t to = 0; to < 8; ++to) {
        std::array<uint8_t, 64> expected;
        expected.fill(0xEE);
        std::array<uint8_t, 64> actual = expected;
        std::memcpy(expected.data() + 8 + to, source.data() + from, count);
        CopyShortBytes(actual.data() + 8 + to, source.data() + from, count);
        EXPECT_EQ(actual, expected) << "count " << count << " from " << from << " to " << to;
      }
    }
  }
}

}  // namespace
}  // namespace basic
