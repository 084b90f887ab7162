// Delivery of key-script keys to the keyboard: on demand, or after a statement count.
#include "host/script_keys.h"

namespace basic {

ScriptKeys::ScriptKeys(std::vector<KeyScriptItem> items) : items_(items.begin(), items.end()) {}

bool ScriptKeys::WaitKey(uint16_t* key) {
  // A waiting read does not sit out a hold: the keys behind it are wanted now.
  while (Holding()) items_.pop_front();
  return TakeKey(key);
}

bool ScriptKeys::TakeKey(uint16_t* key) {
  if (items_.empty() || items_.front().kind != KeyScriptItem::Kind::kKey) return false;
  *key = items_.front().key;
  items_.pop_front();
  return true;
}

void ScriptKeys::Tick(const KeySink& sink) {
  if (!Holding()) return;
  if (items_.front().wait > 0) {
    --items_.front().wait;
    return;
  }
  items_.pop_front();
  while (!items_.empty() && items_.front().kind == KeyScriptItem::Kind::kKey) {
    sink(items_.front().key);
    items_.pop_front();
  }
}

}  // namespace basic
