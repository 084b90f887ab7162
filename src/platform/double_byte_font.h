// The 8 x 8 glyphs of the double-byte characters, by JIS code (row byte, cell byte), that the
// video BIOS shows two cells wide; a code without a character shows as a box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace basic {

constexpr uint8_t kDoubleByteFirstRow = 0x21;
constexpr uint8_t kDoubleByteLastRow = 0x74;
constexpr uint8_t kDoubleByteFirstCell = 0x21;
constexpr uint8_t kDoubleByteLastCell = 0x7E;
constexpr size_t kDoubleByteCellsPerRow = kDoubleByteLastCell - kDoubleByteFirstCell + 1;
constexpr size_t kDoubleByteGlyphs =
    (kDoubleByteLastRow - kDoubleByteFirstRow + 1) * kDoubleByteCellsPerRow;
// The box: top row in the highest byte.
constexpr uint64_t kMissingDoubleByteGlyph = 0xFE8282828282FE00;

extern const std::array<uint64_t, kDoubleByteGlyphs> kDoubleByteFont;

// The glyph of a code, top row in the highest byte; the box for a code outside the table.
inline uint64_t DoubleByteGlyph(uint8_t row, uint8_t cell) {
  if (row < kDoubleByteFirstRow || row > kDoubleByteLastRow || cell < kDoubleByteFirstCell ||
      cell > kDoubleByteLastCell) {
    return kMissingDoubleByteGlyph;
  }
  return kDoubleByteFont[(row - kDoubleByteFirstRow) * kDoubleByteCellsPerRow + cell -
                         kDoubleByteFirstCell];
}

}  // namespace basic
