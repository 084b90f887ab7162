// Keyboard BIOS stand-in: the buffer of BIOS key words (scan code high, character low) that the
// front-ends fill, with the waiting read, the test for a key and the non-waiting take.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/host_interfaces.h"

namespace basic {

class KeyboardBios {
 public:
  KeyboardBios() = default;
  KeyboardBios(const KeyboardBios&) = delete;
  KeyboardBios& operator=(const KeyboardBios&) = delete;

  // The key source asked when the buffer runs dry; nullptr restores the do-nothing default.
  void set_host(KeyboardHost* host) {
    host_ = host != nullptr ? host : &default_host_;
    ticks_left_ = host_->TickInterval();
    UpdateBusy();
  }

  // A front-end puts a key word into the buffer (typed ahead, or released by a script).
  void Push(uint16_t key) {
    buffer_.push_back(key);
    busy_ = true;
  }
  // Function 00h: the next key word, waiting for the host when the buffer is empty. Throws
  // SessionEnd when the host has no more keys.
  uint16_t WaitKey();
  // Function 01h: whether a key word is in the buffer (the host is not asked), and which.
  bool TestKey(uint16_t* key) const;
  // A non-waiting take (INKEY$): the buffer's next key word, else one the host hands over now.
  bool TakeKey(uint16_t* key);
  // Once per statement and per round of a device wait: lets the host push keys when its tick
  // interval has run out. While it wants no ticks this is one test.
  void Tick() {
    if (ticks_left_ == 0 || --ticks_left_ != 0) return;
    host_->Tick();
    ticks_left_ = host_->TickInterval();
    UpdateBusy();
  }
  bool empty() const { return buffer_.empty(); }
  // Whether a tick is counting down or a key waits: the statement loop's one test for both.
  bool Busy() const { return busy_; }

 private:
  KeyboardHost default_host_;
  KeyboardHost* host_ = &default_host_;
  // Statements until the host's next Tick; 0 while it wants none.
  uint32_t ticks_left_ = 1;
  // A tick counting down or a key waiting, kept by every change of either, so that the test
  // before each statement is one load.
  bool busy_ = true;
  // After the host was asked for a key its wish may have changed: a sooner tick is taken over,
  // a running count is kept (so a key read in every statement cannot starve the ticks).
  void RefreshTicks() {
    const uint32_t wanted = host_->TickInterval();
    if (wanted != 0 && (ticks_left_ == 0 || wanted < ticks_left_)) ticks_left_ = wanted;
    UpdateBusy();
  }
  void UpdateBusy() { busy_ = ticks_left_ != 0 || !buffer_.empty(); }

  std::deque<uint16_t> buffer_;
};

}  // namespace basic
