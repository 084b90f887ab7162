// The batch front-end's key source: script keys, or stdin bytes as plain keys.
#include "host/batch_keyboard.h"

#include "host/pc_keys.h"

namespace basic {

BatchKeyboard::BatchKeyboard(std::vector<KeyScriptItem> script, KeySink sink)
    : script_(std::in_place, std::move(script)), sink_(std::move(sink)) {}

BatchKeyboard::BatchKeyboard(std::FILE* input, std::FILE* flush) : input_(input), flush_(flush) {}

bool BatchKeyboard::WaitKey(uint16_t* key) {
  if (script_) return script_->WaitKey(key);
  return ReadInputKey(key);
}

bool BatchKeyboard::TakeKey(uint16_t* key) {
  if (script_) return script_->TakeKey(key);
  // Standard input has no holds: a key typed ahead is there for INKEY$ as for a waiting read.
  return ReadInputKey(key);
}

void BatchKeyboard::Tick() {
  if (script_) script_->Tick(sink_);
}

uint32_t BatchKeyboard::TickInterval() { return script_ && script_->Holding() ? 1 : 0; }

bool BatchKeyboard::ReadInputKey(uint16_t* key) {
  if (input_ == nullptr) return false;
  if (flush_ != nullptr) std::fflush(flush_);
  for (;;) {
    int c = std::fgetc(input_);
    if (c == EOF) {
      input_ = nullptr;
      return false;
    }
    bool was_carriage_return = after_carriage_return_;
    after_carriage_return_ = c == '\r';
    // CR LF is one Enter, as is a lone CR or LF.
    if (c == '\n' && was_carriage_return) continue;
    *key = c == '\n' || c == '\r' ? pc_key::kEnter : pc_key::PlainByte(static_cast<uint8_t>(c));
    return true;
  }
}

}  // namespace basic
