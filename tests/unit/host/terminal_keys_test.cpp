// The terminal's keys as PC key words, and the characters shown for screen bytes.
#include "host/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace basic {
namespace {

TEST(TerminalKeysTest, EveryKeyRoleGetsItsWord) {
  struct Case {
    TerminalInput input;
    std::optional<uint16_t> word;
  };
  // The flag keeps curses key codes apart from characters, since a wide character can have the
  // same number as a KEY_ constant.
  auto code = [](int key) { return TerminalInput{true, static_cast<uint32_t>(key), false}; };
  auto character = [](uint32_t c) { return TerminalInput{false, c, false}; };
  auto alt = [](uint32_t c) { return TerminalInput{false, c, true}; };
  // F13 to F22 stand for Shift-F1 to Shift-F10, so KEY_F(13) gives 0x5400. Character 0x7F is
  // Backspace but 0x08 is Ctrl-H, and '\r' is Enter but '\n' is Ctrl-J. End and 0x1C give 0x0003,
  // distinct from Ctrl-C's 0x2E03. Alt ignores the letter's case.
  const Case cases[] = {
      {code(KEY_HOME), 0x4700},
      {code(KEY_UP), 0x4800},
      {code(KEY_DOWN), 0x5000},
      {code(KEY_LEFT), 0x4B00},
      {code(KEY_RIGHT), 0x4D00},
      {code(KEY_IC), 0x5200},
      {code(KEY_DC), 0x5300},
      {code(KEY_F(1)), 0x3B00},
      {code(KEY_F(10)), 0x4400},
      {code(KEY_F(13)), 0x5400},
      {code(KEY_F(22)), 0x5D00},
      {code(KEY_BACKSPACE), 0x0E08},
      {code(KEY_ENTER), 0x1C0D},
      {code(KEY_F(11)), std::nullopt},
      {code(KEY_NPAGE), std::nullopt},
      {character('\r'), 0x1C0D},
      {character('\t'), 0x0F09},
      {character(0x1B), 0x011B},
      {character(0x7F), 0x0E08},
      {character(0x08), 0x2308},
      {character(0x03), 0x2E03},
      {character(0x01), 0x1E01},
      {character('\n'), 0x240A},
      {character(0x1A), 0x2C1A},
      {character('a'), 0x0061},
      {character('~'), 0x007E},
      {character(0xFF71), 0x00B1},
      {character(0xE9), std::nullopt},
      {character(0x1C), 0x0003},
      {code(KEY_END), 0x0003},
      {alt('g'), 0x2200},
      {alt('G'), 0x2200},
      {alt('1'), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateTerminalKey(c.input), c.word)
        << c.input.is_key_code << " " << c.input.value << " " << c.input.alt;
  }
}

TEST(TerminalKeysTest, ScreenBytesAndCharactersRoundTrip) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    uint32_t shown = ScreenByteToUnicode(static_cast<uint8_t>(byte));
    // Only printable ASCII and the half-width katakana bytes must convert back; the blank and the
    // middle dot each stand for several bytes, so they cannot identify one.
    if ((byte >= 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF)) {
      EXPECT_EQ(UnicodeToScreenByte(shown), std::optional<uint8_t>(byte)) << byte;
    } else if (byte == 0x00 || byte == 0x0D) {
      EXPECT_EQ(shown, uint32_t{' '}) << byte;  // NUL and the line-end mark are blank cells
    } else {
      EXPECT_EQ(shown, 0x00B7u) << byte;
    }
  }
  // The round trip alone would accept any consistent mapping, so one value pins the katakana
  // offset: 0xB1 - 0xA1 + 0xFF61 = 0xFF71.
  EXPECT_EQ(ScreenByteToUnicode(0xB1), 0xFF71u);
}

}  // namespace
}  // namespace basic
