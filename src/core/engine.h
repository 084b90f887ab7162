// Engine: start-up and the memory layout, the Ready loop, the statement loop with its dispatch,
// the resets, and error reporting and trapping.
#pragma once

#include <array>
#include <cstdint>

#include "core/basic_error.h"
#include "core/dispatch.h"
#include "core/for_sites.h"
#include "core/interpreter.h"
#include "core/next_sites.h"
#include "core/scan_memory.h"
#include "program/program_line.h"

namespace basic {

// Called before every statement while any event trap is armed (installed by the trap owner).
using EventPollFunction = void (*)(Interpreter&);

// The trace-mode byte of the WorkArea.
namespace trace_mode {
constexpr uint8_t kOff = 0;
constexpr uint8_t kScreen = 1;   // TRON
constexpr uint8_t kPrinter = 2;  // TRON P
}  // namespace trace_mode

class Engine {
 public:
  explicit Engine(Interpreter& interpreter);

  // --- start-up, exit (engine.cpp, start_up.cpp) ---

  // The whole session: start-up from the command tail in the program prefix, the banner, then
  // the command-line program or the Ready loop. Returns the process exit status (SYSTEM: 0; a
  // command-line or layout error at start-up: 1; quiet mode, see below). A waiting read that
  // finds the input exhausted ends the session by the host's SessionEnd instead.
  int Start();
  // Quiet mode: no banner; when the command-line program comes back to Ready the session ends:
  // status 0 after END or the end of the program, 1 after an error, Break or STOP.
  void SetQuietMode(bool on) { quiet_ = on; }

  // --- control transfers: ordinary returns; the statement loop goes on there when the running
  // handler returns (statement_loop.cpp) ---

  // Continue at the start of the ProgramLine at `line_address` (its trace mark printed first).
  // Inline, as are the other transfers taken in loops: a jump is a store or two.
  void StartAtLine(uint16_t line_address) {
    interpreter_.text().set_position(line_address);
    transfer_ = Transfer::kLine;
  }
  // StartAtLine for a handler that returns as soon as it has jumped (GOTO, GOSUB, a taken IF):
  // the line is entered here as the statement loop enters it after a transfer, and the loop
  // runs on from its first statement. The end of the program and a due trace mark take the
  // transfer.
  void JumpToLine(uint16_t line_address) {
    WorkArea& work_area = interpreter_.work_area();
    if (line_address == work_area.TextEnd() || work_area.TraceMode() != trace_mode::kOff)
        [[unlikely]] {
      StartAtLine(line_address);
      return;
    }
    const uint16_t text = static_cast<uint16_t>(line_address + ProgramLine::kHeaderSize);
    interpreter_.text().set_position(text);
    work_area.SetCurrentLine(line_address);
    work_area.SetCurrentStatement(text);
    work_area.SetIfFlag(false);
  }
  // Continue at `position` within the current line (no trace mark).
  void ContinueAtStatement(uint16_t position) { interpreter_.text().set_position(position); }
  // Save the stop point (unless direct) at the TextPointer and go to Ready (END, LIST...).
  void Stop();
  // STOP: the Break message and a beep, then Stop (for quiet mode a failure, as Break is).
  void BreakStop();
  // Go to Ready without touching the stop point (NEW, LOAD, MERGE, DELETE: the program changed).
  void ReturnToReady();
  // End the session with status 0 after the current statement (SYSTEM).
  void Exit();

  // --- execution state ---

  // True while the current line is the direct line (or nothing has run yet).
  bool IsDirectMode() const;
  // The number of the current line; 0 in direct mode.
  uint16_t CurrentLineNumber() const;
  // True while CONT N has switched the Break poll off.
  bool BreakPollingOff() const;
  // The event poll run before every statement; nullptr when no trap is armed. The statement
  // loop's one test before each statement takes it in with the keyboard's work.
  void SetEventPoll(EventPollFunction poll) {
    event_poll_ = poll;
    interpreter_.machine().keyboard().poll_work().Set(PollWork::kEvents, poll != nullptr);
  }
  // Prints the trace mark of the line at `line_address` when trace is on (RESUME).
  void TraceLine(uint16_t line_address);
  // The remembered ends of the FOR, WHILE and IF scans.
  ScanMemory& scan_memory() { return scan_memory_; }
  // What the NEXT statements met before found for their variables.
  NextSites& next_sites() { return next_sites_; }
  // What the FOR statements met before found before their loops ran.
  ForSites& for_sites() { return for_sites_; }
  // Whether FOR and NEXT remember their sites and the scans their ends (on by default; off for
  // the differential checks).
  void SetRememberingSites(bool on) {
    next_sites_.set_remembering(on);
    for_sites_.set_remembering(on);
    scan_memory_.set_remembering(on);
  }

  // --- memory layout and resets (memory_layout.cpp) ---

  // Lays memory out with `reserve` paragraphs set aside below the stack and a high data area of
  // `high` paragraphs (0 = default). Raises Illegal function call and changes nothing when the
  // split is impossible (CLEAR relies on that).
  void SetMemory(uint16_t reserve, uint16_t high);
  // Moves the VariableSegment to float just above the program text.
  void PlaceVariableSegment();
  // Empties variables, arrays and strings; resets DEF SEG, DATA, traps, the pending key, the
  // current line and statement, the IF flag, error state and the stop point.
  void ClearVariables();
  // Clears the CONT N flag and resets the graphics window (RUN, command-line program).
  void RunReset();
  // Place variable segment, Clear variables, close all files: after every program change.
  void FullReset();
  // Empties the program text.
  void ClearProgram();

  // --- errors (error_trap.cpp, error_messages.cpp) ---

  // A new line, then the message of `code` ("Unprintable error" for codes without text).
  void PrintMessage(ErrorCode code);
  // ON ERROR GOTO: `line_address` of the handler's ProgramLine, or 0 to clear the target; 0
  // while a handler runs raises the handled error again, untrapped, where it occurred.
  void SetOnErrorTarget(uint16_t line_address);
  // ERR: the code of the last error (Break leaves it).
  uint8_t ErrValue() const;
  // ERL: the line number of the last error, 0 for none or a direct line.
  uint16_t ErlLineNumber() const;

 private:
  // What the statement loop does when the running handler returns.
  enum class Transfer : uint8_t { kNone, kLine, kStop, kReady, kExit };
  // How a run of the statement loop ended: kFinished by END, the end of the program or of the
  // direct line, NEW and the like; kFailed by an error, Break or STOP; kExit by SYSTEM.
  enum class RunEnd : uint8_t { kFinished, kFailed, kExit };

  static constexpr int kStartUpFailedStatus = 1;
  static constexpr int kQuietFailureStatus = 1;

  // start_up.cpp
  bool StartUp(bool* run_program);
  uint8_t ParseCommandTail(bool* run_program);
  void LayOutMemory(uint8_t file_slots);
  void PrintBanner();
  // engine.cpp
  int ExitToDos(int status);

  // ready_loop.cpp
  int ReadyLoop(bool print_ready);
  void PrintReady();

  // statement_loop.cpp
  RunEnd Execute(uint16_t line_address);
  RunEnd RunStatements();
  // Inline in the loop; `work_area` is the loop's own copy of the view.
  inline void BeginLine(WorkArea& work_area, uint16_t line_address);
  void PrintTraceMark(uint16_t line_number);
  // The host tick, the Break poll and the event poll before a statement; true when an event
  // trap starts its subroutine instead.
  bool PollBeforeStatement();
  void BreakPoll();
  // Fills first_byte_handlers_ from the dispatch tables.
  void BuildFirstByteTable();
  RunEnd EndOfProgram();
  RunEnd StopHere(RunEnd end);

  // error_trap.cpp
  bool HandleError(ErrorCode code, RunEnd* end);
  void PrintBreakMessage();
  void PrintLineSuffix();

  Interpreter& interpreter_;
  Transfer transfer_ = Transfer::kNone;
  bool stop_failed_ = false;  // the pending Stop comes from STOP
  bool quiet_ = false;
  EventPollFunction event_poll_ = nullptr;
  ScanMemory scan_memory_;
  NextSites next_sites_;
  ForSites for_sites_;
  // The handler of a statement by its first byte, derived once from the dispatch tables: a
  // letter leads to LET, "'" to REM, 0xFF to the prefixed statements, a statement token to its
  // handler (an unbuilt one to Illegal function call), and any other byte to Syntax error. So
  // the statement loop dispatches with one load and no range tests.
  std::array<StatementHandler, 256> first_byte_handlers_{};
  // The assignment read from the text, after its compiled form declined it.
  StatementHandler assignment_in_text_ = nullptr;
};

}  // namespace basic
