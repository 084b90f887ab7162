// SIGINT, SIGTERM and SIGHUP caught for the life of a batch session, so that the session ends
// at the interpreter's next poll (or interrupted read) with its files closed and its transcript
// written, instead of dying with output still held.
#pragma once

#include "platform/keyboard_bios.h"

namespace basic {

class StopSignals {
 public:
  // The handler notes the signal and raises `work`'s clock byte so the statement loop polls.
  explicit StopSignals(PollWork& work);
  ~StopSignals();  // the default actions back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // What a second stop signal does before the process dies of it, the session not having
  // reached its poll: `restore` gives the front-end's device back (the terminal's modes).
  static void GiveBackOnSecondSignal(void (*restore)());

  // The stop signal that came, or 0.
  int Received() const;
  // Throws SessionEnd when a stop signal came: status 130 for SIGINT (the session ends as
  // SYSTEM would), 128 + the signal's number for the others.
  void EndSessionIfStopped() const;
  // After the session has been wound up: a SIGTERM or SIGHUP that ended it is raised again with
  // its default action, so the parent sees the process die of it.
  void RaiseAgainIfFatal() const;
};

}  // namespace basic
