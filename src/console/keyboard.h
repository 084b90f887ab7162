// Keyboard input: key translation, function keys, the pending-key slot and line input.
#pragma once

namespace basic {

class Interpreter;

class Keyboard {
 public:
  explicit Keyboard(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
