// String space: string allocation, the hole table and compaction.
#pragma once

namespace basic {

class Interpreter;

class StringSpace {
 public:
  explicit StringSpace(Interpreter& interpreter) : interpreter_(interpreter) {}

 private:
  [[maybe_unused]] Interpreter& interpreter_;
};

}  // namespace basic
