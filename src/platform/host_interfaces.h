// The seam between the emulated machine and the host: small interfaces whose hooks do nothing by
// default. Each front-end (batch, terminal, window) overrides what it uses; a test double is a
// few lines. Calls happen per character, key or row, never per byte of memory.
#pragma once

#include <cstdint>

namespace basic {

// Told by the video BIOS about what happens to the text screen, so that a front-end can
// present the shadow (terminal) or write a transcript of it (batch). Rows are 1-based.
struct ScreenHost {
  virtual ~ScreenHost() = default;
  // One or more characters were put into `row` by teletype output.
  virtual void TeletypeChar(int /*row*/) {}
  // A line feed (or wrap) is about to move the cursor off `row`; called before any scroll.
  virtual void LineFeed(int /*row*/) {}
  // The cursor is about to move from `old_row` to `new_row` other than by a line feed.
  virtual void CursorRowChanging(int /*old_row*/, int /*new_row*/) {}
  // Rows first..last are about to be cleared, deleted or scrolled away.
  virtual void RowsChanging(int /*first_row*/, int /*last_row*/) {}
  virtual void Bell() {}
  virtual void CursorVisibility(bool /*visible*/) {}
  // Something on the screen changed; a full-screen front-end redraws when it next waits.
  virtual void Changed() {}
};

// Told by the video BIOS just before a mode set clears the screen, while the planes still hold
// the picture the mode set ends (the picture a program leaves behind when it returns to DOS).
struct ModeSetHost {
  virtual ~ModeSetHost() = default;
  virtual void ModeSetting(uint8_t /*mode*/) {}
};

// The source of BIOS key words (scan code high, character low).
struct KeyboardHost {
  virtual ~KeyboardHost() = default;
  // The interpreter waits for a key. Returns false when the input is exhausted: the session
  // then ends (the caller unwinds with SessionEnd).
  virtual bool WaitKey(uint16_t* /*key*/) { return false; }
  // A non-waiting read (INKEY$) found the BIOS buffer empty: may hand over one key now.
  virtual bool TakeKey(uint16_t* /*key*/) { return false; }
  // Called before a statement and on a round of a device wait (a printer that is not ready), as
  // often as TickInterval asks; a front-end may push keys into the BIOS buffer here (typed ahead
  // in a terminal, or script keys whose {WAIT n} has run out).
  virtual void Tick() {}
  // How many statements (or wait rounds) to let pass until the next Tick: 1 is every one, 0 is
  // none until the host has been asked for a key again. Asked after every Tick, WaitKey and
  // TakeKey, so a host whose wish changes only inside those calls is never ticked late; a Tick
  // it did not want may still come and must then do nothing.
  virtual uint32_t TickInterval() { return 1; }
  // The host's own clock has ticked (a front-end with a timer raises PollWork::kClock from its
  // thread): called on the interpreter's thread before the next statement or wait round, for a
  // look at the device that need not wait for a count of statements.
  virtual void Refresh() {}
};

// Bytes sent to the printer port.
struct PrinterHost {
  virtual ~PrinterHost() = default;
  // False while the printer cannot take a byte: the interpreter then waits, polling for Ctrl-C.
  virtual bool PrinterReady() { return true; }
  virtual void PrinterByte(uint8_t /*byte*/) {}
  virtual void PrinterFlush() {}
};

// The host clock, read for DATE$, TIME$ and the RND seed of RANDOMIZE TIMER-like uses.
struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct ClockHost {
  virtual ~ClockHost() = default;
  virtual DateTime Now() { return {}; }
};

// Thrown when the key source is exhausted or the host asks the session to end; the front-end's
// main catches it, closes files as SYSTEM does and exits with the status it carries.
struct SessionEnd {
  int status = 0;
};

}  // namespace basic
