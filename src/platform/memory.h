// The emulated machine's 1 MiB memory image with segment:offset addressing.
// Every access is masked to 20 bits, so no address a program can form reaches host memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace basic {

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;
  static constexpr uint32_t kMask = kSize - 1;

  // `first_generation` other than 1 serves the tests of the generation's coming round.
  explicit Memory(uint32_t first_generation = 1)
      : bytes_(Allocate()), generation_(first_generation) {}
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & kMask;
  }

  // Two kinds of write. The counted ones (Write8, Write16, Fill, CopyIn, Move) serve every
  // write whose meaning the writer does not own: bytes a program aims at memory (POKE, a loaded
  // image, a machine-code routine), program text and variable chains; each moves the write
  // generation on. The Store entries serve the owners of values and scratch fields (a
  // variable's value, a string's characters, the screen shadow, a view's named field), whose
  // writes never change program text, a chain or the type table. Whatever the interpreter
  // remembers about memory holds only while the generation stays the same, so no new writer can
  // leave it stale by forgetting to say so: a write is counted unless it is a Store.
  uint32_t generation() const { return generation_; }
  // Moves the generation on for a change made through Store entries or a view (an owner that
  // rewrites a chain head or the type table in place).
  void Touch() {
    if (++generation_ == 0) [[unlikely]]
      Wrap();
  }
  // Called when the generation comes round to its start again (after 2^32 moves), before it
  // is used: whoever remembers things by generation forgets them all there, since a memory of
  // the earlier round would otherwise look current.
  using WrapHook = void (*)(void* context);
  void SetWrapHook(WrapHook hook, void* context) {
    wrap_hook_ = hook;
    wrap_context_ = context;
  }

  uint8_t Read8(uint32_t linear) const { return bytes_[linear & kMask]; }
  uint8_t Read8(uint16_t segment, uint16_t offset) const { return bytes_[Linear(segment, offset)]; }
  // Words are little-endian; the second byte's offset wraps within the segment as on the CPU.
  uint16_t Read16(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(Read8(segment, offset) |
                                 (Read8(segment, static_cast<uint16_t>(offset + 1)) << 8));
  }

  void Write8(uint32_t linear, uint8_t value) {
    Touch();
    Store8(linear, value);
  }
  void Write8(uint16_t segment, uint16_t offset, uint8_t value) {
    Touch();
    Store8(segment, offset, value);
  }
  void Write16(uint16_t segment, uint16_t offset, uint16_t value) {
    Touch();
    Store16(segment, offset, value);
  }
  void Fill(uint16_t segment, uint16_t offset, size_t count, uint8_t value) {
    Touch();
    StoreFill(segment, offset, count, value);
  }
  void CopyIn(uint16_t segment, uint16_t offset, const uint8_t* source, size_t count) {
    Touch();
    StoreCopyIn(segment, offset, source, count);
  }
  void Move(uint16_t segment, uint16_t target, uint16_t source, size_t count) {
    Touch();
    StoreMove(segment, target, source, count);
  }

  void Store8(uint32_t linear, uint8_t value) { bytes_[linear & kMask] = value; }
  void Store8(uint16_t segment, uint16_t offset, uint8_t value) {
    bytes_[Linear(segment, offset)] = value;
  }
  void Store16(uint16_t segment, uint16_t offset, uint16_t value) {
    Store8(segment, offset, static_cast<uint8_t>(value));
    Store8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  // Bulk moves within one segment; offsets wrap at 64 KiB like string moves on the CPU, and a
  // count never exceeds the segment (a count computed from poked pointers may be huge). A run
  // that wraps neither at the segment's end nor at the image's end is one host block copy;
  // only a wrapping run goes byte by byte.
  void StoreFill(uint16_t segment, uint16_t offset, size_t count, uint8_t value) {
    count = SegmentCount(count);
    if (Contiguous(segment, offset, count)) {
      std::memset(bytes_.get() + Linear(segment, offset), value, count);
      return;
    }
    for (size_t i = 0; i < count; ++i) Store8(segment, static_cast<uint16_t>(offset + i), value);
  }
  void StoreCopyIn(uint16_t segment, uint16_t offset, const uint8_t* source, size_t count) {
    count = SegmentCount(count);
    if (Contiguous(segment, offset, count)) {
      std::memcpy(bytes_.get() + Linear(segment, offset), source, count);
      return;
    }
    for (size_t i = 0; i < count; ++i)
      Store8(segment, static_cast<uint16_t>(offset + i), source[i]);
  }
  void CopyOut(uint16_t segment, uint16_t offset, uint8_t* target, size_t count) const {
    count = SegmentCount(count);
    if (Contiguous(segment, offset, count)) {
      std::memcpy(target, bytes_.get() + Linear(segment, offset), count);
      return;
    }
    for (size_t i = 0; i < count; ++i)
      target[i] = Read8(segment, static_cast<uint16_t>(offset + i));
  }
  // Overlap-safe move inside one segment (memmove semantics).
  void StoreMove(uint16_t segment, uint16_t target, uint16_t source, size_t count) {
    count = SegmentCount(count);
    if (target == source || count == 0) return;
    if (Contiguous(segment, target, count) && Contiguous(segment, source, count)) {
      std::memmove(bytes_.get() + Linear(segment, target), bytes_.get() + Linear(segment, source),
                   count);
      return;
    }
    // A run that wraps: offsets compare in the other order across the wrap, and a run of the
    // whole segment is a rotation, so the source is read whole before anything is written.
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = Read8(segment, static_cast<uint16_t>(source + i));
    for (size_t i = 0; i < count; ++i) Store8(segment, static_cast<uint16_t>(target + i), bytes[i]);
  }

  // The host address of segment:0000 when all 64 KiB of the segment lie inside the image, so
  // that no 16-bit offset from it can leave the image; nullptr for a segment that wraps. Views
  // of fixed segments keep it to reach their bytes without masking; writes through it are
  // stores.
  uint8_t* SegmentBase(uint16_t segment) {
    const uint32_t start = uint32_t{segment} << 4;
    return start + 0x10000 <= kSize ? bytes_.get() + start : nullptr;
  }

  // The host address of `count` bytes from `linear` when they lie wholly inside the image
  // (nullptr otherwise), for the owner of a fixed block such as a graphics plane; writes
  // through it are stores.
  uint8_t* Block(uint32_t linear, size_t count) {
    return linear <= kSize && count <= kSize - linear ? bytes_.get() + linear : nullptr;
  }
  // A pointer to a run of bytes that does not cross the end of the image, for scanners that
  // walk text quickly; returns the number of bytes available from there to the end of the image.
  const uint8_t* Span(uint32_t linear, size_t* available) const {
    linear &= kMask;
    *available = kSize - linear;
    return bytes_.get() + linear;
  }

 private:
  // A count cut to the segment's 64 KiB.
  static size_t SegmentCount(size_t count) { return count < 0x10000 ? count : 0x10000; }
  // Whether `count` bytes from segment:offset lie in one run of the image, wrapping neither at
  // the 64 KiB end of the segment nor at the end of the image. Written so that no count,
  // however large, can wrap the test.
  static bool Contiguous(uint16_t segment, uint16_t offset, size_t count) {
    return count <= size_t{0x10000} - offset && (uint32_t{segment} << 4) + offset + count <= kSize;
  }

  // The image starts all zero. It comes from calloc, which takes a block this size straight
  // from the system as zero pages that are mapped only when first touched, so a run pays for
  // the pages it uses, not for clearing the whole megabyte.
  struct Free {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  static uint8_t* Allocate() {
    void* bytes = std::calloc(kSize, 1);
    if (bytes == nullptr) throw std::bad_alloc();
    return static_cast<uint8_t*>(bytes);
  }

  void Wrap() {
    generation_ = 1;
    if (wrap_hook_ != nullptr) wrap_hook_(wrap_context_);
  }

  std::unique_ptr<uint8_t[], Free> bytes_;
  // 0 is never a generation: memories use it for an empty slot.
  uint32_t generation_ = 1;
  WrapHook wrap_hook_ = nullptr;
  void* wrap_context_ = nullptr;
};

}  // namespace basic
