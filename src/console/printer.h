// Printer driver: column tracking, line width and page skipping.
#pragma once

namespace basic {

class Interpreter;

class Printer {
 public:
  explicit Printer(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
