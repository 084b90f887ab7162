// The window's keys as PC key words: the same words as the terminal's for the same roles.
#include "host/window_keys.h"

#include <gtest/gtest.h>

namespace basic {
namespace {

TEST(WindowKeysTest, EveryKeyRoleGetsItsWord) {
  struct Case {
    SDL_Keycode key;
    uint16_t modifiers;
    std::optional<uint16_t> word;
  };
  const Case cases[] = {
      {SDLK_HOME, 0, 0x4700},
      {SDLK_UP, 0, 0x4800},
      {SDLK_DOWN, 0, 0x5000},
      {SDLK_LEFT, 0, 0x4B00},
      {SDLK_RIGHT, 0, 0x4D00},
      {SDLK_INSERT, 0, 0x5200},
      {SDLK_DELETE, 0, 0x5300},
      {SDLK_F1, 0, 0x3B00},
      {SDLK_F10, 0, 0x4400},
      {SDLK_F1, KMOD_LSHIFT, 0x5400},
      {SDLK_F10, KMOD_RSHIFT, 0x5D00},
      {SDLK_BACKSPACE, 0, 0x0E08},
      {SDLK_RETURN, 0, 0x1C0D},
      {SDLK_KP_ENTER, 0, 0x1C0D},
      {SDLK_TAB, 0, 0x0F09},
      {SDLK_ESCAPE, 0, 0x011B},
      // Break: End, Pause (Ctrl-Break) and Ctrl-\ give the plain code 3; Ctrl-C is a key.
      {SDLK_END, 0, 0x0003},
      {SDLK_PAUSE, KMOD_LCTRL, 0x0003},
      {SDLK_BACKSLASH, KMOD_RCTRL, 0x0003},
      {SDLK_c, KMOD_LCTRL, 0x2E03},
      {SDLK_a, KMOD_LCTRL, 0x1E01},
      {SDLK_h, KMOD_LCTRL, 0x2308},
      {SDLK_z, KMOD_RCTRL, 0x2C1A},
      {SDLK_a, KMOD_LALT, 0x1E00},
      {SDLK_g, KMOD_LALT, 0x2200},
      // Plain letters, digits and the right Alt (AltGr) come as text; other keys are not there.
      {SDLK_a, 0, std::nullopt},
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_q, KMOD_RALT, std::nullopt},
      {SDLK_1, 0, std::nullopt},
      {SDLK_BACKSLASH, 0, std::nullopt},
      {SDLK_PAGEUP, 0, std::nullopt},
      {SDLK_F11, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateWindowKey(c.key, c.modifiers), c.word)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

TEST(WindowKeysTest, TextIsTypedWithoutCtrlOrLeftAlt) {
  EXPECT_TRUE(TypesText(0));
  EXPECT_TRUE(TypesText(KMOD_LSHIFT | KMOD_CAPS));
  EXPECT_TRUE(TypesText(KMOD_RALT));  // AltGr types characters
  EXPECT_FALSE(TypesText(KMOD_LCTRL));
  EXPECT_FALSE(TypesText(KMOD_LALT));
}

TEST(WindowKeysTest, TextBecomesScreenBytes) {
  EXPECT_EQ(TranslateWindowText("A b~"), (std::vector<uint16_t>{0x41, 0x20, 0x62, 0x7E}));
  // Half-width katakana have screen bytes; other characters and broken sequences are left out.
  EXPECT_EQ(TranslateWindowText("\xEF\xBD\xB1"), (std::vector<uint16_t>{0xB1}));
  EXPECT_EQ(TranslateWindowText("\xC3\xA9x\xE2\x82"), (std::vector<uint16_t>{0x78}));
  EXPECT_EQ(TranslateWindowText("\xF0\x9F\x98\x80!"), (std::vector<uint16_t>{0x21}));
}

}  // namespace
}  // namespace basic
