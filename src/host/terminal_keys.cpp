// Key translation of the terminal front-end and the character set it shows.
#include "host/terminal_keys.h"

#include <curses.h>

#include "host/pc_keys.h"

namespace basic {
namespace {

// Bytes A1h..DFh are the half-width katakana; Unicode has them in one run from U+FF61.
constexpr uint32_t kKatakanaFirst = 0xFF61;
constexpr uint8_t kKatakanaFirstByte = 0xA1;
constexpr uint8_t kKatakanaLastByte = 0xDF;
constexpr uint32_t kUndefinedGlyph = 0x00B7;  // middle dot for control and unassigned bytes
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kDeleteCharacter = 0x7F;
constexpr uint32_t kControlBackslash = 0x1C;

std::optional<uint16_t> TranslateKeyCode(uint32_t code) {
  switch (code) {
    case KEY_UP:
      return pc_key::kUp;
    case KEY_DOWN:
      return pc_key::kDown;
    case KEY_LEFT:
      return pc_key::kLeft;
    case KEY_RIGHT:
      return pc_key::kRight;
    case KEY_HOME:
      return pc_key::kHome;
    case KEY_IC:
      return pc_key::kInsert;
    case KEY_DC:
      return pc_key::kDelete;
    case KEY_BACKSPACE:
      return pc_key::kBackspace;
    case KEY_ENTER:
      return pc_key::kEnter;
    // Ctrl-C types a keyword at the prompt, so End stands for the PC's Break key.
    case KEY_END:
      return pc_key::kBreak;
    default:
      break;
  }
  // Terminals number Shift-F1..Shift-F10 as F13..F22.
  for (int n = 1; n <= 10; ++n) {
    if (code == static_cast<uint32_t>(KEY_F(n))) return pc_key::FunctionKey(n);
    if (code == static_cast<uint32_t>(KEY_F(n + 12))) return pc_key::ShiftFunctionKey(n);
  }
  return std::nullopt;
}

std::optional<uint16_t> TranslateCharacter(uint32_t c) {
  switch (c) {
    case '\r':
      return pc_key::kEnter;
    case '\t':
      return pc_key::kTab;
    case kEscape:
      return pc_key::kEscape;
    // The Backspace key sends DEL; Ctrl-H (08h) stays Ctrl-H.
    case kDeleteCharacter:
      return pc_key::kBackspace;
    case kControlBackslash:
      return pc_key::kBreak;
    default:
      break;
  }
  if (c >= 1 && c <= 26) return pc_key::CtrlLetter(static_cast<char>('A' + c - 1));
  if (c >= 0x20 && c < 0x7F) return pc_key::PlainByte(static_cast<uint8_t>(c));
  if (std::optional<uint8_t> byte = UnicodeToScreenByte(c)) return pc_key::PlainByte(*byte);
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> TranslateTerminalKey(const TerminalInput& input) {
  if (input.is_key_code) return TranslateKeyCode(input.value);
  if (input.alt) {
    uint32_t c = input.value;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c >= 'A' && c <= 'Z') return pc_key::AltLetter(static_cast<char>(c));
    return std::nullopt;
  }
  return TranslateCharacter(input.value);
}

uint32_t ScreenByteToUnicode(uint8_t byte) {
  if (byte == 0 || byte == '\r') return ' ';  // NUL and the line-end mark show as blanks
  if (byte >= 0x20 && byte < 0x7F) return byte;
  if (byte >= kKatakanaFirstByte && byte <= kKatakanaLastByte) {
    return kKatakanaFirst + (byte - kKatakanaFirstByte);
  }
  return kUndefinedGlyph;
}

std::optional<uint8_t> UnicodeToScreenByte(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  uint32_t last = kKatakanaFirst + (kKatakanaLastByte - kKatakanaFirstByte);
  if (code_point >= kKatakanaFirst && code_point <= last) {
    return static_cast<uint8_t>(kKatakanaFirstByte + (code_point - kKatakanaFirst));
  }
  return std::nullopt;
}

}  // namespace basic
