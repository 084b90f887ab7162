// Engine: start-up and the memory layout, the Ready loop, the statement loop with its dispatch,
// the resets, and error reporting and trapping.
#pragma once

#include <array>
#include <cstdint>

#include "core/dispatch.h"
#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/resets.h"
#include "engine/accelerated_paths.h"
#include "errors/basic_error.h"

namespace basic {

class Engine final : public Resets {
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

  // STOP: the Break message and a beep, then a stop that counts as a failure in quiet mode.
  void BreakStop();
  // Prints the trace mark of the line at `line_address` when trace is on (RESUME).
  void TraceLine(uint16_t line_address);

  // --- memory layout and resets (memory_layout.cpp) ---

  // Lays memory out with `reserve` paragraphs set aside below the stack and a high data area of
  // `high` paragraphs (0 = default). Raises Illegal function call and changes nothing when the
  // split is impossible (CLEAR relies on that).
  void SetMemory(uint16_t reserve, uint16_t high) override;
  // Moves the VariableSegment to float just above the program text.
  void PlaceVariableSegment() override;
  // Empties variables, arrays and strings, then resets the fixed execution state.
  void ClearVariables() override;
  // DEF SEG, DATA, traps, the pending key, the current line and statement, the IF flag, error
  // state and the stop point.
  void ResetExecutionState();
  // Clears the CONT N flag and resets the graphics window (RUN, command-line program).
  void RunReset() override;
  // Place variable segment, Clear variables, close all files: after every program change.
  void FullReset() override;
  void StartProgram(uint16_t line_address) override;
  void StartChained(uint16_t line_address) override;
  // Empties the program text.
  void ClearProgram();

 private:
  using Transfer = Execution::Transfer;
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
  Execution& execution_;
  bool quiet_ = false;
  AcceleratedPaths accelerated_;
  // The handler of a statement by its first byte, derived once from the dispatch tables: a
  // letter leads to LET, "'" to REM, 0xFF to the prefixed statements, a statement token to its
  // handler (an unbuilt one to Illegal function call), and any other byte to Syntax error. So
  // the statement loop dispatches with one load and no range tests.
  std::array<StatementHandler, 256> first_byte_handlers_{};
  // The assignment read from the text, after its compiled form declined it.
  StatementHandler assignment_in_text_ = nullptr;
};

}  // namespace basic
