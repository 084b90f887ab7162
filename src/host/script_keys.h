// Delivery of key-script keys: keys are released only when the interpreter asks for one, and
// keys behind a {WAIT n} go into the keyboard buffer once n more statements have run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "host/key_script.h"

namespace basic {

// Puts one key word into the machine's keyboard BIOS buffer.
using KeySink = std::function<void(uint16_t)>;

class ScriptKeys {
 public:
  explicit ScriptKeys(std::vector<KeyScriptItem> items);

  // A waiting read: the next key, releasing a hold at once. False when the script is done.
  bool WaitKey(uint16_t* key);
  // A non-waiting read: the next key unless it is held behind a {WAIT n}.
  bool TakeKey(uint16_t* key);
  // One statement ran: counts down a hold and, when it runs out, puts the keys behind it
  // (up to the next hold) into `sink`.
  void Tick(const KeySink& sink);
  // Whether a {WAIT n} hold comes next, so that every statement must be counted.
  bool Holding() const {
    return !items_.empty() && items_.front().kind == KeyScriptItem::Kind::kWait;
  }
  // Whether any key or hold is left.
  bool Exhausted() const { return items_.empty(); }

 private:
  std::deque<KeyScriptItem> items_;
};

}  // namespace basic
