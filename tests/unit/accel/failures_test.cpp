// A compiled form that meets a failure part-way (its arithmetic notes it and the form gives the
// expression back) must leave the machine as the plain path does, the plain path's error
// included. Each program runs its form in rounds that succeed first, so that it is compiled
// before the round that fails; the error is trapped, shown and resumed.
#include <gtest/gtest.h>

#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "platform/memory_map.h"

namespace basic {
namespace {

using testing_support::FirstDifference;
using testing_support::MachineState;

struct FailureCase {
  const char* form;   // line 20, run in rounds I = 1 to 6
  const char* shown;  // what the trap shows: "E" ERR ERL I
};

// Line 10 sets the operands of the round, line 20 holds the form under test.
constexpr FailureCase kCases[] = {
    // A singles pair overflowing in the fifth round (K = 1E+20).
    {"10 K=10^(I*4)\n20 P=K*K\n", "E 6  20  5"},
    // A longer singles chain, the same overflow in its first step.
    {"10 K=10^(I*4)\n20 Q=K*K/2+1\n", "E 6  20  5"},
    // A chain dividing by zero in the fifth round.
    {"10 Z=5-I\n20 D=I*2/Z+1\n", "E 11  20  5"},
    // One division by a zero variable.
    {"10 Z=5-I\n20 D=I/Z\n", "E 11  20  5"},
    // A singles sum stored in an integer variable: 36000 does not fit in the sixth round.
    {"10 M=I*3000\n20 A%=M+M\n", "E 6  20  6"},
    // A double stored in an integer element.
    {"10 X#=I*7000#\n20 G%(1)=X#\n", "E 6  20  5"},
    // CHR$ of a singles sum that overflows in the fifth round (before it, the argument is no
    // byte: an illegal function call).
    {"10 Y=I*2E+37\n20 A$=B$+CHR$(Y+Y)\n", "E 6  20  5"},
    // An element's subscript overflowing an integer in the fourth round.
    {"10 K=(I>3)*-40000!+1\n20 Q=G%(K)\n", "E 6  20  4"},
    // VAL of a number too large for a single in the fourth round.
    {"10 S$=\"1E\"+MID$(STR$(I*10),2)\n20 V=VAL(S$)+1\n", "E 6  20  4"},
};

std::string ProgramOf(const FailureCase& failure) {
  return std::string("5 ON ERROR GOTO 100:DIM G%(3):FOR I=1 TO 6\n") + failure.form +
         "30 NEXT:END\n"
         "100 PRINT \"E\";ERR;ERL;I:RESUME NEXT\n";
}

MachineState RunProgram(const std::string& program, bool compiling) {
  return testing_support::RunTypedSession(program + "RUN\n", [compiling](Interpreter& interpreter) {
    interpreter.acceleration().SetEnabled(compiling);
  });
}

// The characters of the text screen as the shadow holds them (a character and an attribute a
// cell), row after row.
std::string ScreenText(const MachineState& state) {
  const uint32_t shadow =
      (uint32_t{memory_map::kBiosDataSegment} << 4) + memory_map::kScreenShadowOffset;
  std::string text;
  for (int cell = 0; cell < memory_map::kScreenColumns * memory_map::kScreenRows; ++cell) {
    text += static_cast<char>(state.memory[shadow + 2 * cell]);
  }
  return text;
}

class FailuresTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailuresTest, GiveTheFormBackAndMeetThePlainPathsError) {
  const std::string program = ProgramOf(GetParam());
  const MachineState plain = RunProgram(program, false);
  const MachineState compiled = RunProgram(program, true);
  EXPECT_NE(ScreenText(plain).find(GetParam().shown), std::string::npos) << ScreenText(plain);
  EXPECT_EQ(plain.stack_pointer, compiled.stack_pointer);
  EXPECT_TRUE(plain.memory == compiled.memory) << FirstDifference(plain, compiled);
}

INSTANTIATE_TEST_SUITE_P(Forms, FailuresTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace basic
