// Remembered forms are dropped by any counted write, whoever makes it: a write that rewrites
// the program text, a variable's name in its chain or the type table from outside the
// statements (as a loaded image or a machine-code routine would) leaves the machine exactly as
// the plain path does.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/variable_segment.h"

namespace basic {
namespace {

using testing_support::FirstDifference;
using testing_support::MachineState;

// Types the keys; before the first key after the marker '|', `write` changes memory.
class KeysWithAWrite : public KeyboardHost {
 public:
  KeysWithAWrite(std::string keys, std::function<void()> write)
      : keys_(std::move(keys)), write_(std::move(write)) {}
  bool WaitKey(uint16_t* key) override {
    if (next_ < keys_.size() && keys_[next_] == '|') {
      write_();
      ++next_;
    }
    if (next_ == keys_.size()) return false;
    const char c = keys_[next_++];
    *key = static_cast<uint8_t>(c == '\n' ? '\r' : c);
    return true;
  }
  uint32_t TickInterval() override { return 0; }

 private:
  std::string keys_;
  std::function<void()> write_;
  size_t next_ = 0;
};

// The first place of `pattern` in the program text.
uint16_t FindInText(Interpreter& interpreter, const std::string& pattern) {
  const WorkArea& work_area = interpreter.work_area();
  for (uint16_t at = work_area.TextStart(); at + pattern.size() <= work_area.TextEnd(); ++at) {
    bool same = true;
    for (size_t i = 0; i < pattern.size() && same; ++i) {
      same = work_area.Byte(static_cast<uint16_t>(at + i)) == static_cast<uint8_t>(pattern[i]);
    }
    if (same) return at;
  }
  ADD_FAILURE() << "pattern not in the program text";
  return 0;
}

struct Case {
  const char* name;
  const char* keys;
  // The counted write made at the marker.
  void (*write)(Interpreter& interpreter);
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

MachineState RunCase(const Case& test, bool accelerated) {
  Interpreter* running = nullptr;
  KeysWithAWrite keys(test.keys, [&] { test.write(*running); });
  return testing_support::RunSession(keys, [&](Interpreter& interpreter) {
    running = &interpreter;
    interpreter.acceleration().SetEnabled(accelerated);
  });
}

// The loop's statements run a few rounds first, so that their compiled forms, sites and
// lookups are made and in use when the write comes.
constexpr const char* kLoop =
    "10 A=A+300:B=B+A:FOR I=1 TO 2:NEXT I:INPUT X:GOTO 10\nRUN\n1\n1\n1\n|1\n1\n";

const Case kCases[] = {
    {"ConstantInTheText", kLoop,
     [](Interpreter& interpreter) {
       // 300 is the integer constant 12h 2Ch 01h; 500 is 12h F4h 01h.
       const uint16_t at = FindInText(interpreter, "\x12\x2C\x01");
       const uint8_t five_hundred[] = {0x12, 0xF4, 0x01};
       interpreter.memory().CopyIn(interpreter.work_area().segment(), at, five_hundred, 3);
     }},
    {"NameInTheChain", kLoop,
     [](Interpreter& interpreter) {
       // B's entry becomes C's: the next B=B+A must create a new B, as a lookup would.
       const uint16_t segment = interpreter.work_area().VariableSegment();
       Memory& memory = interpreter.memory();
       const uint16_t head = memory.Read16(segment, variable_segment::kSimpleChains + 2 * 1);
       ASSERT_NE(head, 0);
       // Move the entry from B's chain to C's, as a patch of the chain words would.
       memory.Write16(segment, variable_segment::kSimpleChains + 2 * 2, head);
       memory.Write16(segment, variable_segment::kSimpleChains + 2 * 1, 0);
     }},
    {"TypeTable", kLoop,
     [](Interpreter& interpreter) {
       // A becomes an integer name, as DEFINT A would make it without its statement.
       const uint16_t segment = interpreter.work_area().VariableSegment();
       interpreter.memory().Write8(segment, variable_segment::kDefaultTypeTable + 0,
                                   static_cast<uint8_t>(TypeCode::kInteger));
     }},
    {"NextNameWhileAForEvaluates",
     "10 FOR R=1 TO 4: FOR I=1 TO LEN(INPUT$(1)): NEXT I: NEXT R\nRUN\nabc|d",
     [](Interpreter& interpreter) {
       // The inner FOR runs again with its site remembered and waits in its limit; meanwhile
       // its NEXT comes to name J, so the FOR must look again and find a NEXT without FOR.
       const uint16_t at =
           FindInText(interpreter, std::string{static_cast<char>(token::kNext), ' ', 'I'});
       interpreter.memory().Write8(interpreter.work_area().segment(), static_cast<uint16_t>(at + 2),
                                   'J');
     }},
};

class InvalidationTest : public ::testing::TestWithParam<Case> {};

TEST_P(InvalidationTest, ACountedWriteLeavesTheMachineAsThePlainPathDoes) {
  const MachineState plain = RunCase(GetParam(), false);
  const MachineState accelerated = RunCase(GetParam(), true);
  EXPECT_EQ(plain.stack_pointer, accelerated.stack_pointer);
  EXPECT_TRUE(plain.memory == accelerated.memory) << FirstDifference(plain, accelerated);
}

INSTANTIATE_TEST_SUITE_P(Writes, InvalidationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace basic
