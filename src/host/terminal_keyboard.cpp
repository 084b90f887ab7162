// The terminal front-end's key source: ncurses reads turned into PC key words.
#include "host/terminal_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

#include "host/terminal_keys.h"

namespace basic {
namespace {

constexpr wint_t kEscape = 0x1B;
// How long after an Escape a letter still counts as Alt with that letter.
constexpr int kAltDelayMilliseconds = 30;

bool IsAsciiLetter(wint_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the terminal input has hung up (a read then fails for good, not for a signal).
bool TerminalGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) < 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalScreen& screen, KeySink sink,
                                   std::optional<ScriptKeys> script, const StopSignals& stop,
                                   std::function<std::vector<uint8_t>()> picture)
    : HeldKeyboard(std::move(sink), std::move(script), stop),
      screen_(screen),
      picture_(std::move(picture)) {}

void TerminalKeyboard::ShowPicture() {
  screen_.ShowPicture(picture_());
  timeout(-1);
  wint_t c = 0;
  while (get_wch(&c) == KEY_CODE_YES && c == KEY_RESIZE) screen_.ShowPicture(picture_());
  screen_.Redraw(true);
}

bool TerminalKeyboard::ReadDeviceKey(bool wait, uint16_t* key) {
  for (;;) {
    timeout(wait ? -1 : 0);
    wint_t c = 0;
    int kind = get_wch(&c);
    if (kind == ERR) {
      // Not waiting: nothing was typed. Waiting: a signal cut the read short (a stop signal
      // ends the session), or the terminal is gone, which ends it too.
      if (!wait || TerminalGone()) return false;
      stop().EndSessionIfStopped();
      continue;
    }
    TerminalInput input;
    if (kind == KEY_CODE_YES) {
      if (c == KEY_RESIZE) {
        screen_.Resized();
        continue;
      }
      if (c == KEY_F(12)) {
        ShowPicture();
        continue;
      }
      input = {true, static_cast<uint32_t>(c), false};
    } else if (c == kEscape) {
      timeout(kAltDelayMilliseconds);
      wint_t next = 0;
      int next_kind = get_wch(&next);
      if (next_kind == OK && IsAsciiLetter(next)) {
        input = {false, static_cast<uint32_t>(next), true};
      } else {
        if (next_kind == OK) unget_wch(static_cast<wchar_t>(next));
        if (next_kind == KEY_CODE_YES) ungetch(static_cast<int>(next));
        input = {false, kEscape, false};
      }
    } else {
      input = {false, static_cast<uint32_t>(c), false};
    }
    if (std::optional<uint16_t> word = TranslateTerminalKey(input)) {
      *key = *word;
      return true;
    }
    // A key this keyboard does not have: read on.
  }
}

}  // namespace basic
