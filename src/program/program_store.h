// Program store: tokenized lines in ascending order between the text pointers.
#pragma once

namespace basic {

class Interpreter;

class ProgramStore {
 public:
  explicit ProgramStore(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
