// The seam between the variable lookups and the acceleration component. While one is installed
// (the acceleration switched on), each lookup at the TextPointer and each array subscript goes
// to it first; it answers from what it remembers of the text there, or has the lookup read the
// name from the text and learns what it found. Either way the machine is left exactly as the
// plain lookup leaves it. None installed, every lookup reads the name itself.
#pragma once

#include <cstdint>

namespace basic {

struct VariableRef;

// Whether a lookup creates what it does not find.
enum class LookupMode : uint8_t { kRead, kCreate };

class LookupAccelerator {
 public:
  // Variables' lookup at the TextPointer, the lookup-mode byte already set; the way back to
  // the text is Variables::FindInText.
  virtual VariableRef Find(LookupMode mode) = 0;
  // One subscript of an array lookup, when it is taken without the evaluator: evaluated as
  // Evaluator::EvaluateInteger would, with the name buffer and the DIM flag untouched, and
  // followed by "," or ")"; false, with nothing read, for any other subscript.
  virtual bool ReadSubscript(int16_t& value) = 0;

 protected:
  ~LookupAccelerator() = default;
};

}  // namespace basic
