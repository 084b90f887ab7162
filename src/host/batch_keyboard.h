// The batch front-end's key source: a key script, or the bytes of standard input as keys.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "host/script_keys.h"
#include "platform/host_interfaces.h"

namespace basic {

class BatchKeyboard : public KeyboardHost {
 public:
  // Keys from a parsed script.
  BatchKeyboard(std::vector<KeyScriptItem> script, KeySink sink);
  // Keys from the bytes of `input`, read one at a time as they are asked for; `flush` (if not
  // null) is flushed before each read so that a reader at the other end sees the prompt.
  BatchKeyboard(std::FILE* input, std::FILE* flush);

  bool WaitKey(uint16_t* key) override;
  bool TakeKey(uint16_t* key) override;
  void Tick() override;
  // Ticks count statements only while a script hold is next; otherwise none are wanted.
  uint32_t TickInterval() override;

 private:
  // The next key of the byte stream, or false at its end.
  bool ReadInputKey(uint16_t* key);

  std::optional<ScriptKeys> script_;
  KeySink sink_;
  std::FILE* input_ = nullptr;
  std::FILE* flush_ = nullptr;
  bool after_carriage_return_ = false;
};

}  // namespace basic
