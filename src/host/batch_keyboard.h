// The batch front-end's key source: a key script, or the bytes of standard input as keys.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "host/batch_transcript.h"
#include "host/script_keys.h"
#include "host/stop_signals.h"
#include "platform/host_interfaces.h"

namespace basic {

// What the keyboard does for the rest of the batch front-end: brings the transcript out before
// each wait for a key and at each clock tick, and ends the session at a stop signal (at a clock
// tick or a read of a key). Either may be null.
struct BatchLinks {
  BatchTranscript* transcript = nullptr;
  const StopSignals* stop = nullptr;
};

class BatchKeyboard : public KeyboardHost {
 public:
  // Keys from a parsed script.
  BatchKeyboard(std::vector<KeyScriptItem> script, KeySink sink, BatchLinks links = {});
  // Keys from the bytes of `input`, read one at a time as they are asked for. A read error
  // ends the session with status 2 after a message on stderr.
  BatchKeyboard(std::FILE* input, BatchLinks links = {});

  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  void Tick() override;
  // Ticks count statements only while a script hold is next; otherwise none are wanted.
  uint32_t TickInterval() override;
  // The clock ticked while a program runs: a stop signal ends the session, else the transcript
  // written so far goes out.
  void Refresh() override;

 private:
  // The next key of the byte stream, or false at its end.
  bool ReadInputKey(uint16_t* key);
  void FlushTranscript();
  void EndSessionIfStopped() const;

  std::optional<ScriptKeys> script_;
  KeySink sink_;
  std::FILE* input_ = nullptr;
  BatchLinks links_;
  bool after_carriage_return_ = false;
};

}  // namespace basic
