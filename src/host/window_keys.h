// The window's keys as PC keyboard key words: an SDL key press (with its modifiers) or the text
// an SDL text-input event carries becomes the BIOS word of the key with the same role.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace basic {

// The BIOS key word of a key press, or nothing for a key that types text (its text comes as a
// text-input event) or that this keyboard does not have.
std::optional<uint16_t> TranslateWindowKey(SDL_Keycode key, uint16_t modifiers);

// Whether the text of a text-input event typed while `modifiers` were held is typed: not with
// Ctrl or the left Alt, whose letters are key words of their own (the right Alt is AltGr on many
// layouts, which types characters).
bool TypesText(uint16_t modifiers);

// The key words of the characters of a text-input event (UTF-8); characters the screen has no
// byte for are left out.
std::vector<uint16_t> TranslateWindowText(std::string_view utf8);

}  // namespace basic
