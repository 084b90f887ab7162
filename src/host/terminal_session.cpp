// Curses mode on and off, with signal handlers that give the terminal back before dying.
#include "host/terminal_session.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/stop_signals.h"

namespace basic {
namespace {

// Signals after which the process dies; each first restores the terminal. The stop signals
// (SIGINT, SIGTERM, SIGHUP) end the session at its next poll instead (StopSignals), so that
// its files are closed and the terminal is given back on the way out.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGQUIT};

// Gives the terminal back, then lets the signal do what it would have done.
extern "C" void RestoreTerminalAndDie(int signal_number) {
  endwin();
  std::raise(signal_number);  // the handler was reset to the default on entry
}

void GiveBackTerminal() { endwin(); }

void InstallSignalHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND | SA_NODEFER;
  for (int signal_number : kFatalSignals) sigaction(signal_number, &action, nullptr);
}

// Why the terminal named by TERM cannot show the screen, or empty when it can: its description
// is looked at before curses starts, since a failed start leaves memory behind that nothing
// frees, and a terminal without cursor addressing would garble the screen.
std::string TerminalUnusable() {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  int status = 0;
  if (name.empty() || setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    return name.empty() ? "cannot use the terminal: TERM is not set; use -i batch"
                        : "cannot use the terminal: TERM=" + name + " is not known; use -i batch";
  }
  const char* placing = tigetstr("cup");
  const bool addressable = placing != nullptr && placing != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    return "cannot use the terminal: TERM=" + name + " cannot place the cursor; use -i batch";
  }
  return "";
}

}  // namespace

TerminalSession::TerminalSession() {
  std::setlocale(LC_ALL, "");
  error_ = TerminalUnusable();
  if (!error_.empty()) return;
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error_ = "cannot use the terminal; use -i batch";
    return;
  }
  InstallSignalHandlers(RestoreTerminalAndDie);
  StopSignals::GiveBackOnSecondSignal(GiveBackTerminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  ok_ = true;
}

TerminalSession::~TerminalSession() {
  if (!ok_) return;
  StopSignals::GiveBackOnSecondSignal(GiveBackTerminal);
  endwin();
  InstallSignalHandlers(SIG_DFL);
}

}  // namespace basic
