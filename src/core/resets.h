// The resets that reach into several subsystems at once. The engine, which holds them all,
// implements them; a handler of any folder asks for one through the interpreter.
#pragma once

#include <cstdint>

namespace basic {

class Resets {
 public:
  // Lays memory out with `reserve` paragraphs set aside below the stack and a high data area of
  // `high` paragraphs (0 = default). Raises Illegal function call and changes nothing when the
  // split is impossible (CLEAR relies on that).
  virtual void SetMemory(uint16_t reserve, uint16_t high) = 0;
  // Moves the VariableSegment to float just above the program text.
  virtual void PlaceVariableSegment() = 0;
  // Empties variables, arrays and strings, then resets the fixed execution state.
  virtual void ClearVariables() = 0;
  // Clears the CONT N flag and resets the graphics window (RUN, command-line program).
  virtual void RunReset() = 0;
  // Place variable segment, Clear variables, close all files: after every program change.
  virtual void FullReset() = 0;
  // RUN's start of the program at the line at `line_address` with an empty machine stack and
  // control stack, cleared variables and the run reset; open files are left alone.
  virtual void StartProgram(uint16_t line_address) = 0;
  // CHAIN's start of the program at the line at `line_address`: an empty machine stack and
  // control stack and the fixed execution state reset (DEF SEG, DATA, traps, the pending key,
  // error state, the stop point); the variables, the open files and the run state stay.
  virtual void StartChained(uint16_t line_address) = 0;

 protected:
  ~Resets() = default;
};

}  // namespace basic
