// Programs that use files leave the emulated machine byte for byte the same with the
// acceleration on and off: the file layer's own writes (slots, blocks, record buffers) keep
// the compiled forms, and a program loaded over a running one drops them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"

namespace basic {
namespace {

using testing_support::FirstDifference;
using testing_support::MachineState;

// Each run gets a fresh empty directory as drive A:.
MachineState RunKeys(const std::string& keys, bool accelerated) {
  const std::filesystem::path drive =
      std::filesystem::temp_directory_path() /
      ("accelerated_files_" + std::to_string(::getpid()) + (accelerated ? "_on" : "_off"));
  std::filesystem::remove_all(drive);
  std::filesystem::create_directory(drive);
  const MachineState state =
      testing_support::RunTypedSession(keys, [&](Interpreter& interpreter) {
        interpreter.machine().drives().Map('A', drive.string());
        interpreter.acceleration().SetEnabled(accelerated);
      });
  // Every program writes files: an empty drive would mean nothing ran.
  EXPECT_FALSE(std::filesystem::is_empty(drive));
  std::filesystem::remove_all(drive);
  return state;
}

class AcceleratedFilesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AcceleratedFilesTest, LeaveTheMachineAsThePlainPathDoes) {
  const MachineState plain = RunKeys(GetParam(), false);
  const MachineState accelerated = RunKeys(GetParam(), true);
  EXPECT_EQ(plain.stack_pointer, accelerated.stack_pointer);
  EXPECT_TRUE(plain.memory == accelerated.memory) << FirstDifference(plain, accelerated);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, AcceleratedFilesTest,
    ::testing::Values(
        // Sequential records written and read back in loops, across many record boundaries.
        "10 OPEN \"O\",1,\"S.DAT\": FOR I=1 TO 300: PRINT #1,I;\"x\";I*I: NEXT: CLOSE\n"
        "20 OPEN \"I\",1,\"S.DAT\": T=0\n"
        "30 WHILE NOT EOF(1): INPUT #1,A,B$,C: T=T+A+C: WEND: PRINT T;LOC(1);LOF(1)\n"
        "40 OPEN \"A\",2,\"S.DAT\": FOR I=1 TO 50: WRITE #2,I,\"q\": NEXT: CLOSE\n"
        "RUN\n",
        // Random records through fields in a loop.
        "10 OPEN \"R\",1,\"R.DAT\",12: FIELD 1,2 AS K$,10 AS V$\n"
        "20 FOR I=1 TO 40: LSET K$=MKI$(I): RSET V$=STR$(I*3): PUT 1: NEXT\n"
        "30 FOR I=40 TO 1 STEP -1: GET 1,I: S=S+CVI(K$)+VAL(V$): NEXT: PRINT S;LOC(1)\n"
        "RUN\n",
        // A program saved, then loaded and run over the one whose loops ran compiled.
        "10 FOR I=1 TO 20: S=S+I: NEXT: PRINT S\n"
        "RUN\n"
        "SAVE \"P\"\n"
        "10 FOR I=1 TO 30: S=S+I*2: NEXT: PRINT S\n"
        "SAVE \"Q\",A\n"
        "RUN \"P\"\n"
        "RUN \"Q\"\n"));

}  // namespace
}  // namespace basic
