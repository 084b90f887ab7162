// Execution: the transfer a statement handler leaves for the statement loop (a jump, a stop, the
// way back to Ready, the exit), the entry into a line, and the execution and error-trap state
// that handlers of every folder ask about. The engine carries the transfers out.
#pragma once

#include <cstdint>

#include "core/program_line.h"
#include "core/text_scanner.h"
#include "core/work_area.h"
#include "platform/keyboard_bios.h"

namespace basic {

class Interpreter;

// Called before every statement while any event trap is armed (installed by the trap owner).
using EventPollFunction = void (*)(Interpreter&);

// The trace-mode byte of the WorkArea.
namespace trace_mode {
constexpr uint8_t kOff = 0;
constexpr uint8_t kScreen = 1;   // TRON
constexpr uint8_t kPrinter = 2;  // TRON P
}  // namespace trace_mode

// The writes of entering the line at `line_address`, whoever enters it (the statement loop at a
// line end or after a transfer, a jump taken in place, a loop going round to another line): the
// current line, the current statement at its first text byte, the IF flag cleared.
inline void EnterLine(WorkArea& work_area, uint16_t line_address) {
  work_area.SetCurrentLine(line_address);
  work_area.SetCurrentStatement(static_cast<uint16_t>(line_address + ProgramLine::kHeaderSize));
  work_area.SetIfFlag(false);
}

class Execution {
 public:
  // What the statement loop does when the running handler returns.
  enum class Transfer : uint8_t { kNone, kLine, kStop, kReady, kExit };

  Execution(WorkArea& work_area, TextScanner& text, KeyboardBios& keyboard_bios)
      : work_area_(work_area), text_(text), keyboard_bios_(keyboard_bios) {}

  // --- control transfers: ordinary returns; the statement loop goes on there when the running
  // handler returns ---

  // Continue at the start of the ProgramLine at `line_address` (its trace mark printed first).
  // Inline, as are the other transfers taken in loops: a jump is a store or two.
  void StartAtLine(uint16_t line_address) {
    text_.set_position(line_address);
    transfer_ = Transfer::kLine;
  }
  // StartAtLine for a handler that returns as soon as it has jumped (GOTO, GOSUB, a taken IF):
  // the line is entered here as the statement loop enters it after a transfer, and the loop
  // runs on from its first statement. The end of the program and a due trace mark take the
  // transfer.
  void JumpToLine(uint16_t line_address) {
    if (line_address == work_area_.TextEnd() || work_area_.TraceMode() != trace_mode::kOff)
        [[unlikely]] {
      StartAtLine(line_address);
      return;
    }
    text_.set_position(static_cast<uint16_t>(line_address + ProgramLine::kHeaderSize));
    EnterLine(work_area_, line_address);
  }
  // Continue at `position` within the current line (no trace mark).
  void ContinueAtStatement(uint16_t position) { text_.set_position(position); }
  // Save the stop point (unless direct) at the TextPointer and go to Ready (END, LIST...).
  void Stop() { transfer_ = Transfer::kStop; }
  // The same for a stop that counts as a failure in quiet mode (STOP, Break).
  void StopFailed() {
    transfer_ = Transfer::kStop;
    stop_failed_ = true;
  }
  // Go to Ready without touching the stop point (NEW, LOAD, MERGE, DELETE: the program changed).
  void ReturnToReady() { transfer_ = Transfer::kReady; }
  // End the session with status 0 after the current statement (SYSTEM).
  void Exit() { transfer_ = Transfer::kExit; }

  // --- the error road of a program load (LOAD, MERGE, RUN "name", CHAIN) ---

  // From here on an error is the load's, not the running program's: it is never trapped; its
  // message is printed without a line number, a full reset follows (the lines read so far stay)
  // and the interpreter returns to Ready. The handler ends the road once the load is behind it;
  // an error that takes the road ends it too.
  void BeginResettingErrors() { resetting_errors_ = true; }
  void EndResettingErrors() { resetting_errors_ = false; }
  bool ResettingErrors() const { return resetting_errors_; }
  // The statement loop's side: whether the error being handled takes the road (then ended).
  bool TakeResettingErrors() {
    const bool resetting = resetting_errors_;
    resetting_errors_ = false;
    return resetting;
  }

  // The statement loop's side: the pending transfer, taken (and so cleared) once carried out.
  Transfer transfer() const { return transfer_; }
  Transfer TakeTransfer() {
    const Transfer transfer = transfer_;
    transfer_ = Transfer::kNone;
    return transfer;
  }
  void ClearTransfer() { transfer_ = Transfer::kNone; }
  // Whether the pending stop is a failure; cleared once the stop is carried out.
  bool TakeStopFailed() {
    const bool failed = stop_failed_;
    stop_failed_ = false;
    return failed;
  }

  // --- execution state ---

  // True while the current line is the direct line (or nothing has run yet).
  bool IsDirectMode() const {
    const uint16_t line = work_area_.CurrentLine();
    return line == 0 || work_area_.Word(line) == 0;
  }
  // The number of the current line; 0 in direct mode.
  uint16_t CurrentLineNumber() const {
    const uint16_t line = work_area_.CurrentLine();
    return line == 0 ? 0 : work_area_.Word(line);
  }
  // True while CONT N has switched the Break poll off.
  bool BreakPollingOff() const { return work_area_.Byte(work_area::kContNFlag) != 0; }
  // The event poll run before every statement; nullptr when no trap is armed. The statement
  // loop's one test before each statement takes it in with the keyboard's work.
  void SetEventPoll(EventPollFunction poll) {
    event_poll_ = poll;
    keyboard_bios_.poll_work().Set(PollWork::kEvents, poll != nullptr);
  }
  EventPollFunction event_poll() const { return event_poll_; }

  // --- error trapping state ---

  // ON ERROR GOTO: `line_address` of the handler's ProgramLine, or 0 to clear the target; 0
  // while a handler runs raises the handled error again, untrapped, where it occurred.
  void SetOnErrorTarget(uint16_t line_address);
  // ERR: the code of the last error (Break leaves it).
  uint8_t ErrValue() const { return work_area_.Byte(work_area::kErrValue); }
  // ERL: the line number of the last error, 0 for none or a direct line.
  uint16_t ErlLineNumber() const {
    const uint16_t line = work_area_.Word(work_area::kErlLine);
    return line == 0 ? 0 : work_area_.Word(line);
  }

 private:
  WorkArea& work_area_;
  TextScanner& text_;
  KeyboardBios& keyboard_bios_;
  Transfer transfer_ = Transfer::kNone;
  bool stop_failed_ = false;
  bool resetting_errors_ = false;
  EventPollFunction event_poll_ = nullptr;
};

}  // namespace basic
