// The memory image: 20-bit wrap of segment:offset addresses, in-segment word wrap, and the write
// generation that counted writes move on.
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

namespace basic {
namespace {

// Every counted write moves the generation on and no store does; bulk writes count once.
TEST(MemoryGenerationTest, CountedWritesMoveItAndStoresDoNot) {
  Memory memory;
  const uint8_t bytes[3] = {1, 2, 3};
  struct Write {
    const char* name;
    void (*write)(Memory&, const uint8_t*);
    bool counted;
  };
  const Write writes[] = {
      {"Write8 linear", [](Memory& m, const uint8_t*) { m.Write8(uint32_t{5}, 1); }, true},
      {"Write8", [](Memory& m, const uint8_t*) { m.Write8(0x100, 5, 1); }, true},
      {"Write16", [](Memory& m, const uint8_t*) { m.Write16(0x100, 5, 1); }, true},
      {"Fill", [](Memory& m, const uint8_t*) { m.Fill(0x100, 5, 3, 1); }, true},
      {"CopyIn", [](Memory& m, const uint8_t* b) { m.CopyIn(0x100, 5, b, 3); }, true},
      {"Move", [](Memory& m, const uint8_t*) { m.Move(0x100, 9, 5, 3); }, true},
      {"Store8 linear", [](Memory& m, const uint8_t*) { m.Store8(uint32_t{5}, 1); }, false},
      {"Store8", [](Memory& m, const uint8_t*) { m.Store8(0x100, 5, 1); }, false},
      {"Store16", [](Memory& m, const uint8_t*) { m.Store16(0x100, 5, 1); }, false},
      {"StoreFill", [](Memory& m, const uint8_t*) { m.StoreFill(0x100, 5, 3, 1); }, false},
      {"StoreCopyIn", [](Memory& m, const uint8_t* b) { m.StoreCopyIn(0x100, 5, b, 3); }, false},
      {"StoreMove", [](Memory& m, const uint8_t*) { m.StoreMove(0x100, 9, 5, 3); }, false},
  };
  for (const Write& write : writes) {
    const uint32_t before = memory.generation();
    write.write(memory, bytes);
    EXPECT_EQ(memory.generation(), before + (write.counted ? 1 : 0)) << write.name;
  }
}

// Coming round after 2^32 moves, the generation skips 0 (an empty slot's mark) and calls the
// hook once, before anything can compare with it.
TEST(MemoryGenerationTest, ComingRoundStartsAgainAtOneAndCallsTheHook) {
  Memory memory(0xFFFFFFFEu);
  int calls = 0;
  uint32_t seen = 0;
  struct Context {
    int* calls;
    uint32_t* seen;
    Memory* memory;
  } context{&calls, &seen, &memory};
  memory.SetWrapHook(
      [](void* c) {
        auto* context = static_cast<Context*>(c);
        ++*context->calls;
        *context->seen = context->memory->generation();
      },
      &context);
  memory.Write8(uint32_t{0}, 1);
  EXPECT_EQ(memory.generation(), 0xFFFFFFFFu);
  EXPECT_EQ(calls, 0);
  memory.Touch();
  EXPECT_EQ(memory.generation(), 1u);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 1u);
}

}  // namespace
}  // namespace basic
