// Console output driver: text to the screen through the video BIOS teletype.
#pragma once

namespace basic {

class Interpreter;

class Console {
 public:
  explicit Console(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
