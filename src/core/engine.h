// Engine: start-up, the Ready loop, the statement loop and error trapping.
#pragma once

namespace basic {

class Interpreter;

class Engine {
 public:
  explicit Engine(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
