// The stop-signal handler: one note of the signal and a raised poll byte, both safe in a handler.
#include "host/stop_signals.h"

#include <csignal>

namespace basic {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kInterruptStatus = 128 + SIGINT;

// A signal handler reaches nothing else: the one session's poll work and the signal it got.
volatile std::sig_atomic_t received_signal = 0;
PollWork* poll_work = nullptr;
void (*give_back)() = nullptr;
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the handler writes the poll word");

// The first signal is noted for the next poll; a second one, should the session not get to its
// poll, gives the front-end's device back and takes the signal's default action at once.
extern "C" void NoteStopSignal(int signal_number) {
  if (received_signal != 0) {
    if (give_back != nullptr) give_back();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  received_signal = signal_number;
  if (poll_work != nullptr) poll_work->Set(PollWork::kClock, true);
}

// A signal the session was started with ignored (SIGHUP under nohup, SIGINT in a background job
// of a script) stays ignored.
bool Ignored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked read of standard input returns, so the session can end.
  action.sa_flags = 0;
  for (int signal_number : kStopSignals) {
    if (!Ignored(signal_number)) sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

StopSignals::StopSignals(PollWork& work) {
  received_signal = 0;
  poll_work = &work;
  Install(NoteStopSignal);
}

StopSignals::~StopSignals() {
  Install(SIG_DFL);
  poll_work = nullptr;
  give_back = nullptr;
}

void StopSignals::GiveBackOnSecondSignal(void (*restore)()) { give_back = restore; }

int StopSignals::Received() const { return received_signal; }

void StopSignals::EndSessionIfStopped() const {
  const int signal_number = received_signal;
  if (signal_number == 0) return;
  throw SessionEnd{signal_number == SIGINT ? kInterruptStatus : 128 + signal_number};
}

void StopSignals::RaiseAgainIfFatal() const {
  const int signal_number = received_signal;
  if (signal_number == 0 || signal_number == SIGINT) return;
  Install(SIG_DFL);
  std::raise(signal_number);
}

}  // namespace basic
