// The screen editor: program lines changed where they stand on the screen. The cursor moves
// freely; a changed line is tokenized and stored as soon as the cursor leaves it.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// How the Ready loop goes on after the editor.
enum class EditorExit {
  kPrompt,  // Break with the prompt row untouched: the next line is read at the same prompt
  kReady,   // Break elsewhere: Ready is printed over the rows above the prompt
};

// Runs the editor from the key that entered it (a cursor code the command-level line input
// returned) until Break. Raises the error of a changed line that cannot be stored; the caller
// reports it. Either way the caller does the Full reset that clears the variables.
EditorExit RunScreenEditor(Interpreter& interpreter, uint8_t first_key);

}  // namespace basic
