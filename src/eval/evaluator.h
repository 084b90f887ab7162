// Expression evaluator: the Accumulator and the precedence climb over tokenized text.
#pragma once

namespace basic {

class Interpreter;

class Evaluator {
 public:
  explicit Evaluator(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
