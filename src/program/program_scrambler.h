// The scrambler of protected program files: nine key bytes used in turn and an additive byte
// that grows by one after every byte, both starting afresh with every save and every load.
// Saved files depend on these values: they never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace basic {

class ProgramScrambler {
 public:
  // Each key byte is below 80h; the first with the start value puts bit 7 into the scrambled
  // first byte of a file (always 00h), which tells a protected file from the other forms.
  static constexpr std::array<uint8_t, 9> kKey = {0x35, 0x6B, 0x1E, 0x52, 0x47,
                                                  0x0D, 0x79, 0x23, 0x5C};
  static constexpr uint8_t kStart = 0xA7;
  static_assert(((0x00 + kStart) ^ kKey[0]) & 0x80, "the scrambled first byte needs bit 7");

  uint8_t Encode(uint8_t plain) {
    const uint8_t scrambled = static_cast<uint8_t>((plain + additive_) ^ kKey[index_]);
    Advance();
    return scrambled;
  }
  uint8_t Decode(uint8_t scrambled) {
    const uint8_t plain = static_cast<uint8_t>((scrambled ^ kKey[index_]) - additive_);
    Advance();
    return plain;
  }

 private:
  void Advance() {
    index_ = index_ + 1 == kKey.size() ? 0 : index_ + 1;
    ++additive_;
  }

  size_t index_ = 0;
  uint8_t additive_ = kStart;
};

}  // namespace basic
