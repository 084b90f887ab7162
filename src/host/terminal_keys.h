// The terminal's keys as PC keyboard key words: what ncurses reads (a character or a key code,
// with an Escape in front for Alt) becomes the BIOS word of the key with the same role.
#pragma once

#include <cstdint>
#include <optional>

namespace basic {

// What one read from the terminal gave.
struct TerminalInput {
  bool is_key_code = false;  // an ncurses KEY_* code rather than a character
  uint32_t value = 0;        // the character (a Unicode code point) or the key code
  bool alt = false;          // an Escape came just before it
};

// The BIOS key word for `input`, or nothing for keys this keyboard does not have.
std::optional<uint16_t> TranslateTerminalKey(const TerminalInput& input);

// The Unicode character shown for a screen byte, and the byte typed by a Unicode character.
uint32_t ScreenByteToUnicode(uint8_t byte);
std::optional<uint8_t> UnicodeToScreenByte(uint32_t code_point);

}  // namespace basic
