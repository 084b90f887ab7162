// Key translation of the window front-end: the same PC key words as the terminal's key map.
#include "host/window_keys.h"

#include "host/pc_keys.h"
#include "host/terminal_keys.h"

namespace basic {
namespace {

// Key presses and typed text take two separate paths to key words. TranslateWindowKey tries
// function keys, then letters with Ctrl or the left Alt, then Ctrl-backslash, and leaves the rest
// to TranslateNamedKey; TranslateWindowText decodes characters with NextCodePoint and maps each to
// a screen byte. A plain letter gives nothing on the first path, and TypesText turns the second
// off for Ctrl and the left Alt, so a letter is not entered twice.
std::optional<uint16_t> TranslateNamedKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return pc_key::kUp;
    case SDLK_DOWN:
      return pc_key::kDown;
    case SDLK_LEFT:
      return pc_key::kLeft;
    case SDLK_RIGHT:
      return pc_key::kRight;
    case SDLK_HOME:
      return pc_key::kHome;
    case SDLK_INSERT:
      return pc_key::kInsert;
    case SDLK_DELETE:
      return pc_key::kDelete;
    case SDLK_BACKSPACE:
      return pc_key::kBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return pc_key::kEnter;
    case SDLK_TAB:
      return pc_key::kTab;
    case SDLK_ESCAPE:
      return pc_key::kEscape;
    // Ctrl-C types a keyword at the prompt, so End and Pause (Ctrl-Break) stand for Break.
    case SDLK_END:
    case SDLK_PAUSE:
      return pc_key::kBreak;
    default:
      return std::nullopt;
  }
}

// Decodes one UTF-8 sequence at `text[*at]`, moving `*at` past it; a broken one gives 0xFFFD.
uint32_t NextCodePoint(std::string_view text, size_t* at) {
  const auto lead = static_cast<uint8_t>(text[(*at)++]);
  if (lead < 0x80) return lead;
  // The number of continuation bytes, which also sets how many lead bits count: C3 A9 has length
  // 1, keeps 3 from the lead and gives 3 << 6 | 0x29 = 0xE9. A stray continuation byte has length
  // 0 and is reported as broken at the end.
  const int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t code_point = lead & (0x3F >> length);
  for (int i = 0; i < length; ++i) {
    // The offending byte is not consumed, so it is decoded next as a start of its own; the lead
    // byte is already passed, so the caller's loop still advances.
    if (*at >= text.size() || (static_cast<uint8_t>(text[*at]) & 0xC0) != 0x80) return 0xFFFD;
    code_point = code_point << 6 | (static_cast<uint8_t>(text[(*at)++]) & 0x3F);
  }
  return length == 0 ? 0xFFFD : code_point;
}

}  // namespace

std::optional<uint16_t> TranslateWindowKey(SDL_Keycode key, uint16_t modifiers) {
  for (int n = 1; n <= 10; ++n) {
    if (key == SDLK_F1 + n - 1) {
      return (modifiers & KMOD_SHIFT) != 0 ? pc_key::ShiftFunctionKey(n) : pc_key::FunctionKey(n);
    }
  }
  // SDL names letter keys by their lower-case character whether or not Shift is held. With both
  // modifiers down, Ctrl wins.
  if (key >= SDLK_a && key <= SDLK_z) {
    const char letter = static_cast<char>('A' + (key - SDLK_a));
    if ((modifiers & KMOD_CTRL) != 0) return pc_key::CtrlLetter(letter);
    if ((modifiers & KMOD_LALT) != 0) return pc_key::AltLetter(letter);
    return std::nullopt;
  }
  if (key == SDLK_BACKSLASH && (modifiers & KMOD_CTRL) != 0) return pc_key::kBreak;
  return TranslateNamedKey(key);
}

bool TypesText(uint16_t modifiers) { return (modifiers & (KMOD_CTRL | KMOD_LALT)) == 0; }

std::vector<uint16_t> TranslateWindowText(std::string_view utf8) {
  std::vector<uint16_t> keys;
  for (size_t at = 0; at < utf8.size();) {
    if (std::optional<uint8_t> byte = UnicodeToScreenByte(NextCodePoint(utf8, &at))) {
      keys.push_back(pc_key::PlainByte(*byte));
    }
  }
  return keys;
}

}  // namespace basic
