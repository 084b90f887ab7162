// The batch front-end's key source: script keys, or stdin bytes as plain keys.
#include "host/batch_keyboard.h"

#include <cerrno>
#include <cstring>

#include "host/pc_keys.h"

namespace basic {
namespace {

constexpr int kUnreadableInputStatus = 2;

}  // namespace

BatchKeyboard::BatchKeyboard(std::vector<KeyScriptItem> script, KeySink sink, BatchLinks links)
    : script_(std::in_place, std::move(script)), sink_(std::move(sink)), links_(links) {}

BatchKeyboard::BatchKeyboard(std::FILE* input, BatchLinks links) : input_(input), links_(links) {}

bool BatchKeyboard::WaitKey(uint16_t* key) {
  // Keys typed at the prompt run no statement, so no clock tick: a stop signal is looked for
  // here too. Whoever feeds standard input sees everything up to the prompt first.
  EndSessionIfStopped();
  FlushTranscript();
  if (script_) return script_->WaitKey(key);
  return ReadInputKey(key);
}

bool BatchKeyboard::TakeKey(uint16_t* key) {
  EndSessionIfStopped();
  if (script_) return script_->TakeKey(key);
  // Standard input has no holds: a key typed ahead is there for INKEY$ as for a waiting read.
  return ReadInputKey(key);
}

void BatchKeyboard::Tick() {
  if (script_) script_->Tick(sink_);
}

uint32_t BatchKeyboard::TickInterval() { return script_ && script_->Holding() ? 1 : 0; }

void BatchKeyboard::Refresh() {
  EndSessionIfStopped();
  FlushTranscript();
}

void BatchKeyboard::EndSessionIfStopped() const {
  if (links_.stop != nullptr) links_.stop->EndSessionIfStopped();
}

void BatchKeyboard::FlushTranscript() {
  if (links_.transcript != nullptr) links_.transcript->Flush();
}

bool BatchKeyboard::ReadInputKey(uint16_t* key) {
  if (input_ == nullptr) return false;
  for (;;) {
    int c = std::fgetc(input_);
    if (c == EOF) {
      if (!std::ferror(input_)) {
        input_ = nullptr;
        return false;
      }
      const int error = errno;
      std::clearerr(input_);
      // A signal cut the read short: a stop signal ends the session, any other reads on.
      if (error == EINTR) {
        EndSessionIfStopped();
        continue;
      }
      std::fprintf(stderr, "basic: cannot read the keys from standard input: %s\n",
                   std::strerror(error));
      input_ = nullptr;
      throw SessionEnd{kUnreadableInputStatus};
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
