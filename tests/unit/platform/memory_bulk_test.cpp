// Memory's bulk operations (Fill, CopyIn, CopyOut, Move) where a run crosses the 64 KiB end of
// its segment or the 1 MiB end of the image: each must touch exactly the bytes its byte-by-byte
// form touches, offsets wrapping within the segment and linear addresses within the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/memory.h"

namespace basic {
namespace {

// One run: segment:offset and a byte count.
struct BulkRun {
  const char* what;
  uint16_t segment;
  uint16_t offset;
  size_t count;
};

// The runs every operation is tried on: inside a segment, ending exactly at its end, crossing
// it, crossing the image's end, where the segment wraps before the image does, the whole
// segment, and counts past it, which stop at one segment.
constexpr BulkRun kRuns[] = {
    {"inside a segment", 0x1000, 0x0100, 16},
    {"ends at the segment end", 0x1000, 0xFFF0, 16},
    {"crosses the segment end", 0x1000, 0xFFF8, 16},
    {"one byte past the segment end", 0x1000, 0xFFFF, 2},
    {"crosses the image end", 0xFFF8, 0x0078, 16},
    {"starts past the image end", 0xFFFF, 0x0010, 16},
    {"segment wraps before the image", 0xF000, 0xFFF8, 16},
    {"whole segment from its middle", 0x2000, 0x8000, 0x10000},
    {"count past one segment", 0x2000, 0x1234, 0x10001},
    {"huge count", 0x3000, 0x0010, SIZE_MAX},
    {"whole segment over the image end", 0xF800, 0x0000, 0x10000},
    {"nothing", 0x1000, 0xFFFF, 0},
};

// The linear address of byte `i` of a run: the offset wraps at 64 KiB, the address at 1 MiB.
uint32_t LinearOf(uint16_t segment, uint16_t offset, size_t i) {
  return Memory::Linear(segment, static_cast<uint16_t>(offset + i));
}

// A run never covers more than one segment.
size_t Covered(size_t count) { return count < 0x10000 ? count : 0x10000; }

// Fills the image with a pattern that differs at every nearby address, and the model with it.
void Seed(Memory& memory, std::vector<uint8_t>& model) {
  model.assign(Memory::kSize, 0);
  for (uint32_t linear = 0; linear < Memory::kSize; ++linear) {
    const auto value = static_cast<uint8_t>(linear * 7 + (linear >> 8));
    memory.Write8(linear, value);
    model[linear] = value;
  }
}

// The first linear address where image and model differ, or kSize.
uint32_t FirstDifference(const Memory& memory, const std::vector<uint8_t>& model) {
  for (uint32_t linear = 0; linear < Memory::kSize; ++linear) {
    if (memory.Read8(linear) != model[linear]) return linear;
  }
  return Memory::kSize;
}

// The bytes CopyIn writes: a pattern as long as the longest run.
std::vector<uint8_t> Source() {
  std::vector<uint8_t> bytes(0x10000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x5A ^ (i * 13));
  return bytes;
}

// Runs `write(memory, run)` for every run on a freshly seeded image; byte i of the run must
// then hold `written(i)` and every other byte of the image what it held.
template <typename Write, typename Written>
void ExpectWrites(Write write, Written written) {
  Memory memory;
  std::vector<uint8_t> model;
  for (const BulkRun& run : kRuns) {
    SCOPED_TRACE(run.what);
    Seed(memory, model);
    write(memory, run);
    for (size_t i = 0; i < Covered(run.count); ++i) {
      model[LinearOf(run.segment, run.offset, i)] = written(i);
    }
    EXPECT_EQ(FirstDifference(memory, model), Memory::kSize);
  }
}

TEST(MemoryBulkTest, FillWritesExactlyTheWrappedRun) {
  ExpectWrites(
      [](Memory& memory, const BulkRun& run) {
        memory.Fill(run.segment, run.offset, run.count, 0xC3);
      },
      [](size_t) { return uint8_t{0xC3}; });
}

TEST(MemoryBulkTest, CopyInWritesExactlyTheWrappedRun) {
  const std::vector<uint8_t> source = Source();
  ExpectWrites(
      [&source](Memory& memory, const BulkRun& run) {
        memory.CopyIn(run.segment, run.offset, source.data(), run.count);
      },
      [&source](size_t i) { return source[i]; });
}

TEST(MemoryBulkTest, CopyOutReadsTheWrappedRunAndNothingMore) {
  Memory memory;
  std::vector<uint8_t> model;
  Seed(memory, model);
  for (const BulkRun& run : kRuns) {
    SCOPED_TRACE(run.what);
    // One guard byte past the covered run must stay as it was.
    const size_t covered = Covered(run.count);
    std::vector<uint8_t> target(covered + 1, 0xEE);
    memory.CopyOut(run.segment, run.offset, target.data(), run.count);
    size_t wrong = covered;
    for (size_t i = 0; i < covered && wrong == covered; ++i) {
      if (target[i] != model[LinearOf(run.segment, run.offset, i)]) wrong = i;
    }
    EXPECT_EQ(wrong, covered) << "first wrong byte";
    EXPECT_EQ(target[covered], 0xEE);
  }
}

// A move reads its whole source before any of it is overwritten (memmove), also where the
// source, the target or both wrap at the segment's end or the image's end.
struct MoveCase {
  const char* what;
  uint16_t segment;
  uint16_t target;
  uint16_t source;
  size_t count;
};

constexpr MoveCase kMoves[] = {
    {"apart, inside", 0x1000, 0x0100, 0x0800, 64},
    {"overlap, target below", 0x1000, 0x0100, 0x0110, 64},
    {"overlap, target above", 0x1000, 0x0110, 0x0100, 64},
    {"source crosses the segment end", 0x1000, 0x0100, 0xFFF0, 32},
    {"target crosses the segment end", 0x1000, 0xFFF0, 0x0100, 32},
    {"overlap, both cross, target below", 0x1000, 0xFFF0, 0xFFF8, 32},
    {"overlap, both cross, target above", 0x1000, 0xFFF8, 0xFFF0, 32},
    {"source crosses the image end", 0xFFF8, 0x0000, 0x0078, 32},
    {"overlap across the image end", 0xFFF8, 0x0070, 0x0078, 32},
    {"same place", 0x1000, 0x0200, 0x0200, 32},
    {"nothing", 0x1000, 0x0100, 0x0200, 0},
};

// Runs each move on a freshly seeded image and compares the whole image with the model.
template <size_t N>
void ExpectMoves(const MoveCase (&moves)[N]) {
  Memory memory;
  std::vector<uint8_t> model;
  for (const MoveCase& move : moves) {
    SCOPED_TRACE(move.what);
    Seed(memory, model);
    std::vector<uint8_t> before(move.count);
    for (size_t i = 0; i < move.count; ++i) before[i] = model[LinearOf(move.segment, move.source, i)];
    for (size_t i = 0; i < move.count; ++i) model[LinearOf(move.segment, move.target, i)] = before[i];
    memory.Move(move.segment, move.target, move.source, move.count);
    EXPECT_EQ(FirstDifference(memory, model), Memory::kSize);
  }
}

TEST(MemoryBulkTest, MoveCopiesTheWholeSourceAsItWas) { ExpectMoves(kMoves); }

// Overlapping runs of which one wraps at the segment's end: which run lies "below" the other
// is a matter of where each starts within the wrap, not of the plain order of the offsets.
constexpr MoveCase kWrappedOverlaps[] = {
    {"target wraps to below the source", 0x1000, 0xFFF0, 0x0000, 32},
    {"source wraps to below the target", 0x1000, 0x0000, 0xFFF0, 32},
    {"the whole segment, turned round by 16", 0x1000, 0x0010, 0x0000, 0x10000},
    {"the whole segment of the image's end, turned round", 0xF800, 0xFFF0, 0x0000, 0x10000},
};

TEST(MemoryBulkTest, MoveOfOverlappingRunsAcrossTheSegmentEnd) { ExpectMoves(kWrappedOverlaps); }

}  // namespace
}  // namespace basic
