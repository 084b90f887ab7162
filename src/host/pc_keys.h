// The BIOS key words (scan code high, character low) of the PC keyboard keys that the
// front-ends produce: one table shared by the key-script names and the terminal's key map.
#pragma once

#include <cstdint>

namespace basic::pc_key {

constexpr uint16_t kHome = 0x4700;
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kLeft = 0x4B00;
constexpr uint16_t kRight = 0x4D00;
constexpr uint16_t kInsert = 0x5200;
constexpr uint16_t kDelete = 0x5300;
constexpr uint16_t kBackspace = 0x0E08;
constexpr uint16_t kTab = 0x0F09;
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kEscape = 0x011B;
// The Break key: the plain code 3, which no keyword shortcut replaces.
constexpr uint16_t kBreak = 0x0003;

// Scan code of each letter key A..Z, in letter order.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// F1..F10 for n = 1..10.
constexpr uint16_t FunctionKey(int n) { return static_cast<uint16_t>((0x3A + n) << 8); }
// Shift-F1..Shift-F10 for n = 1..10.
constexpr uint16_t ShiftFunctionKey(int n) { return static_cast<uint16_t>((0x53 + n) << 8); }
// Ctrl with letter 'A'..'Z': the letter's scan code and its control code.
constexpr uint16_t CtrlLetter(char letter) {
  return static_cast<uint16_t>(kLetterScanCodes[letter - 'A'] << 8 | (letter - 'A' + 1));
}
// Alt with letter 'A'..'Z': the letter's scan code and character code 0.
constexpr uint16_t AltLetter(char letter) {
  return static_cast<uint16_t>(kLetterScanCodes[letter - 'A'] << 8);
}
// A plain byte typed as itself: character code b, no scan code.
constexpr uint16_t PlainByte(uint8_t b) { return b; }

}  // namespace basic::pc_key
