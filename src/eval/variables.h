// Variables and arrays in the VariableSegment and the high data area.
#pragma once

namespace basic {

class Interpreter;

class Variables {
 public:
  explicit Variables(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
