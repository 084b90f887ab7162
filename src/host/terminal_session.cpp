// Curses mode on and off, with signal handlers that give the terminal back before dying.
#include "host/terminal_session.h"

#include <curses.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace basic {
namespace {

// Signals after which the process dies; each first restores the terminal.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGINT,
                                 SIGHUP,  SIGBUS,  SIGFPE,  SIGQUIT};

// Gives the terminal back, then lets the signal do what it would have done.
extern "C" void RestoreTerminalAndDie(int signal_number) {
  endwin();
  std::raise(signal_number);  // the handler was reset to the default on entry
}

void InstallSignalHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND | SA_NODEFER;
  for (int signal_number : kFatalSignals) sigaction(signal_number, &action, nullptr);
}

}  // namespace

TerminalSession::TerminalSession() {
  std::setlocale(LC_ALL, "");
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* term = std::getenv("TERM");
    error_ = std::string("cannot use the terminal (TERM=") + (term ? term : "") + ")";
    return;
  }
  InstallSignalHandlers(RestoreTerminalAndDie);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  ok_ = true;
}

TerminalSession::~TerminalSession() {
  if (!ok_) return;
  endwin();
  InstallSignalHandlers(SIG_DFL);
}

}  // namespace basic
