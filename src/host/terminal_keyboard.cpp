// The terminal front-end's key source: ncurses reads turned into PC key words.
#include "host/terminal_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include "host/terminal_keys.h"

namespace basic {
namespace {

constexpr wint_t kEscape = 0x1B;
// How long after an Escape a letter still counts as Alt with that letter.
constexpr int kAltDelayMilliseconds = 30;

bool IsAsciiLetter(wint_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The keys the Break poll acts on: those whose character code is 3 (Break, Ctrl-C).
bool IsBreakKey(uint16_t key) { return (key & 0xFF) == 0x03; }

// Whether the terminal input has hung up (a read then fails for good, not for a signal).
bool TerminalGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) < 0 || (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalScreen& screen, KeySink sink,
                                   std::optional<ScriptKeys> script, const StopSignals& stop)
    : screen_(screen), sink_(std::move(sink)), stop_(stop), script_(std::move(script)) {}

bool TerminalKeyboard::WaitKey(uint16_t* key) {
  stop_.EndSessionIfStopped();
  if (script_ && script_->WaitKey(key)) return true;
  if (TakeTypedKey(key)) return true;
  screen_.Redraw();
  return ReadTerminalKey(true, key);
}

bool TerminalKeyboard::TakeKey(uint16_t* key) {
  stop_.EndSessionIfStopped();
  if (script_ && script_->TakeKey(key)) return true;
  if (TakeTypedKey(key)) return true;
  return ReadTerminalKey(false, key);
}

bool TerminalKeyboard::TakeTypedKey(uint16_t* key) {
  if (typed_.empty()) return false;
  *key = typed_.front();
  typed_.pop_front();
  return true;
}

void TerminalKeyboard::Tick() {
  if (!script_ || !script_->Holding()) return;
  script_->Tick(sink_);
  if (++ticks_ < kTicksPerPoll) return;
  ticks_ = 0;
  Refresh();
}

uint32_t TerminalKeyboard::TickInterval() { return script_ && script_->Holding() ? 1 : 0; }

void TerminalKeyboard::Refresh() {
  stop_.EndSessionIfStopped();
  uint16_t key = 0;
  while (ReadTerminalKey(false, &key)) {
    if (IsBreakKey(key)) {
      sink_(key);
    } else {
      typed_.push_back(key);
    }
  }
  screen_.Redraw();
}

bool TerminalKeyboard::ReadTerminalKey(bool wait, uint16_t* key) {
  for (;;) {
    timeout(wait ? -1 : 0);
    wint_t c = 0;
    int kind = get_wch(&c);
    if (kind == ERR) {
      // Not waiting: nothing was typed. Waiting: a signal cut the read short (a stop signal
      // ends the session), or the terminal is gone, which ends it too.
      if (!wait || TerminalGone()) return false;
      stop_.EndSessionIfStopped();
      continue;
    }
    TerminalInput input;
    if (kind == KEY_CODE_YES) {
      if (c == KEY_RESIZE) {
        screen_.Resized();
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
