// The variables a chained program inherits: the others removed, the kept ones carried over
// into the VariableSegment placed after the new program, and the declarations it starts with.
#pragma once

#include <cstdint>
#include <vector>

namespace basic {

class Interpreter;

// Removes every simple variable and array whose entry (type-byte offset) is not in `kept`, in
// ascending order (with `keep_all` none of them), and every function entry whatever is kept,
// since a definition points into the program that is going; empties the USR table, compacts
// the string space and releases the temporaries. The kept entries then lie together from the
// start of the variable area, their strings packed at the top of the string space.
void KeepVariables(Interpreter& interpreter, const std::vector<uint16_t>& kept, bool keep_all);

// Once the VariableSegment has been placed after the new program, no higher than
// `old_segment` where the kept variables stayed during the load: moves the header and the
// kept entries down to the new segment's start. The strings stay where they are in memory,
// at the top of both segments, so every descriptor of the string space grows by the distance.
// Array data lies in the high data area and does not move.
void MoveKeptVariables(Interpreter& interpreter, uint16_t old_segment);

// Every letter back to single precision and the option base to 0, as a new program starts;
// the arrays-used flag stays with the arrays that were kept.
void ResetDeclarations(Interpreter& interpreter);

}  // namespace basic
