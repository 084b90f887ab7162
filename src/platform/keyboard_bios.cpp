// Keyboard BIOS stand-in: the key-word buffer and the host behind it.
#include "platform/keyboard_bios.h"

namespace basic {

uint16_t KeyboardBios::WaitKey() {
  if (!buffer_.empty()) {
    uint16_t key = buffer_.front();
    buffer_.pop_front();
    // Taking the last key clears the kBios byte only if ticks_left_ is 0; a running count keeps it
    // set.
    UpdateBusy();
    return key;
  }
  uint16_t key = 0;
  const bool got = host_->WaitKey(&key);
  RefreshTicks();
  if (!got) throw SessionEnd{0};
  return key;
}

// When the buffer is empty, *key is left unwritten; a key that is found stays queued for the next
// WaitKey or TakeKey.
bool KeyboardBios::TestKey(uint16_t* key) const {
  if (buffer_.empty()) return false;
  *key = buffer_.front();
  return true;
}

bool KeyboardBios::TakeKey(uint16_t* key) {
  if (buffer_.empty()) {
    const bool got = host_->TakeKey(key);
    RefreshTicks();
    return got;
  }
  *key = buffer_.front();
  buffer_.pop_front();
  UpdateBusy();
  return true;
}

}  // namespace basic
