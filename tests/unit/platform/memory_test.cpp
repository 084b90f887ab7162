// The memory image: 20-bit wrap of segment:offset addresses and in-segment word wrap.
#include "platform/memory.h"

#include <gtest/gtest.h>

namespace basic {
namespace {

TEST(MemoryTest, AddressesWrapAtOneMebibyte) {
  Memory memory;
  memory.Write8(0xFFFF, 0x0010, 0xAB);  // FFFF:0010 is linear 0x100000, which wraps to 0
  EXPECT_EQ(memory.Read8(0x0000, 0x0000), 0xAB);
}

TEST(MemoryTest, WordAtSegmentEndWrapsWithinTheSegment) {
  Memory memory;
  memory.Write16(0x1000, 0xFFFF, 0x1234);
  EXPECT_EQ(memory.Read8(0x1000, 0xFFFF), 0x34);
  EXPECT_EQ(memory.Read8(0x1000, 0x0000), 0x12);
  EXPECT_EQ(memory.Read16(0x1000, 0xFFFF), 0x1234);
}

}  // namespace
}  // namespace basic
