// Keyboard BIOS stand-in: the buffer of BIOS key words (scan code high, character low) that the
// front-ends fill, with the waiting read, the test for a key and the non-waiting take.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "platform/host_interfaces.h"

namespace basic {

// Work waiting for the statement loop's poll, one byte per source, so that the loop's test of
// them all is one load: the BIOS's own (a tick counting down, a key waiting), bytes the
// interpreter's layers above set (a function-key text typing out, an armed event trap), and the
// host's clock (raised from a front-end's timer thread, see KeyboardHost::Refresh). Each byte
// has one writer, and every write is atomic, so the timer thread may raise its byte at any time.
class PollWork {
 public:
  enum Source : uint8_t { kBios, kExpansion, kEvents, kClock };

  void Set(Source source, bool pending) {
    if (Pending(source) == pending) return;
    if (pending) {
      word_.fetch_or(Mask(source), std::memory_order_relaxed);
    } else {
      word_.fetch_and(~Mask(source), std::memory_order_relaxed);
    }
  }
  bool Pending(Source source) const {
    return (word_.load(std::memory_order_relaxed) & Mask(source)) != 0;
  }
  // Clears the source's byte; whether it was set.
  bool Take(Source source) {
    return (word_.fetch_and(~Mask(source), std::memory_order_relaxed) & Mask(source)) != 0;
  }
  // Whether any source has work.
  bool Any() const { return word_.load(std::memory_order_relaxed) != 0; }

 private:
  static constexpr uint32_t Mask(Source source) { return uint32_t{0xFF} << (8 * source); }

  std::atomic<uint32_t> word_{Mask(kBios)};  // the BIOS starts busy: its first tick is due
};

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
    poll_work_.Set(PollWork::kBios, true);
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
  // The host's clock, when it has ticked since, is passed on first.
  void Tick() {
    if (poll_work_.Pending(PollWork::kClock) && poll_work_.Take(PollWork::kClock)) {
      host_->Refresh();
    }
    if (ticks_left_ == 0 || --ticks_left_ != 0) return;
    host_->Tick();
    ticks_left_ = host_->TickInterval();
    UpdateBusy();
  }
  bool empty() const { return buffer_.empty(); }
  // Whether a tick is counting down or a key waits.
  bool Busy() const { return poll_work_.Pending(PollWork::kBios); }
  // The statement loop's one test before each statement: the BIOS is busy, or another source
  // has set its byte.
  bool PollDue() const { return poll_work_.Any(); }
  PollWork& poll_work() { return poll_work_; }

 private:
  KeyboardHost default_host_;
  KeyboardHost* host_ = &default_host_;
  // Statements until the host's next Tick; 0 while it wants none.
  uint32_t ticks_left_ = 1;
  // A tick counting down or a key waiting (the kBios byte), kept by every change of either,
  // beside the other sources' bytes, so that the test before each statement is one load.
  PollWork poll_work_;
  // After the host was asked for a key its wish may have changed: a sooner tick is taken over,
  // a running count is kept (so a key read in every statement cannot starve the ticks).
  void RefreshTicks() {
    const uint32_t wanted = host_->TickInterval();
    if (wanted != 0 && (ticks_left_ == 0 || wanted < ticks_left_)) ticks_left_ = wanted;
    UpdateBusy();
  }
  void UpdateBusy() { poll_work_.Set(PollWork::kBios, ticks_left_ != 0 || !buffer_.empty()); }

  std::deque<uint16_t> buffer_;
};

}  // namespace basic
