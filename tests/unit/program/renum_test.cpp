// RENUM: new numbers for the lines and for every reference to them, and the refusals that
// leave the program as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "errors/basic_error.h"
#include "program/program_commands.h"
#include "program_fixture.h"

namespace basic {
namespace {

using RenumTest = ProgramFixture;
using Lines = std::vector<std::string>;
// Stands for a statement that raised nothing, so success and error codes go through the same int
// comparison.
constexpr int kNoError = -1;
constexpr int kIllegalFunctionCall = static_cast<int>(ErrorCode::kIllegalFunctionCall);

// With no arguments the first line becomes 10 and each next one 10 more: 5, 7, 9 turn into 10, 20,
// 30. GOTO 7 points forward and still has to become GOTO 20.
TEST_F(RenumTest, DefaultsRenumberFromTenByTen) {
  TypeAll({"5 GOTO 7", "7 GOSUB 9", "9 IF X THEN 5 ELSE 7"});
  EXPECT_EQ(RunDirect("RENUM", RenumStatement), kNoError);
  EXPECT_EQ(Listing(), (Lines{"10 GOTO 20", "20 GOSUB 30", "30 IF X THEN 10 ELSE 20"}));
  EXPECT_EQ(program().LastLineNumber(), 30);
}

TEST_F(RenumTest, EveryKindOfReferenceFollowsItsLine) {
  TypeAll({
      "10 ON X GOTO 20,30:ON X GOSUB 30",
      "20 RESTORE 30:RESUME 10:RETURN 20:ON ERROR GOTO 0",
      "30 RUN 10:IF ERL=20 THEN 10",
      "40 LIST 10-20:LLIST 30:DELETE -20:AUTO 40,10",
      "50 GOTO 999:PRINT \"GOTO 20\":DATA 20:REM GOTO 20",
  });
  // The empty second argument starts at the first line, so 10, 20, 30, 40, 50 become 100, 105,
  // 110, 115, 120. GOTO 999 keeps its number because no such line exists, and ON ERROR GOTO 0
  // keeps its 0. The second number of AUTO is mapped like any reference: 10 becomes 100.
  EXPECT_EQ(RunDirect("RENUM 100,,5", RenumStatement), kNoError);
  EXPECT_EQ(Listing(), (Lines{
                           "100 ON X GOTO 105,110:ON X GOSUB 110",
                           "105 RESTORE 110:RESUME 100:RETURN 105:ON ERROR GOTO 0",
                           "110 RUN 100:IF ERL=105 THEN 100",
                           "115 LIST 100-105:LLIST 110:DELETE -105:AUTO 115,100",
                           "120 GOTO 999:PRINT \"GOTO 20\":DATA 20:REM GOTO 20",
                       }));
}

TEST_F(RenumTest, PartialRenumberKeepsTheOrder) {
  TypeAll({"10 GOTO 40", "20 GOTO 30", "30 END", "40 GOTO 20"});
  EXPECT_EQ(RunDirect("RENUM 15,30", RenumStatement), kIllegalFunctionCall);
  EXPECT_EQ(RunDirect("RENUM 25,50", RenumStatement), kIllegalFunctionCall);  // nothing from 50
  EXPECT_EQ(Listing(), (Lines{"10 GOTO 40", "20 GOTO 30", "30 END", "40 GOTO 20"}));
  EXPECT_EQ(RunDirect("RENUM 25,30", RenumStatement), kNoError);
  EXPECT_EQ(Listing(), (Lines{"10 GOTO 35", "20 GOTO 25", "25 END", "35 GOTO 20"}));
}

TEST_F(RenumTest, NumbersPast65535AreRefusedBeforeAnythingChanges) {
  TypeAll({"10 GOTO 20", "20 GOTO 10"});
  // The second line would get 65540. The listing must show that the first line was not already
  // moved to 65530.
  EXPECT_EQ(RunDirect("RENUM 65530,,10", RenumStatement), kIllegalFunctionCall);
  EXPECT_EQ(Listing(), (Lines{"10 GOTO 20", "20 GOTO 10"}));
  // 65525 + 10 is exactly 65535, the highest number accepted.
  EXPECT_EQ(RunDirect("RENUM 65525,,10", RenumStatement), kNoError);
  EXPECT_EQ(Listing(), (Lines{"65525 GOTO 65535", "65535 GOTO 65525"}));
}

TEST_F(RenumTest, BadArgumentsAreRefused) {
  TypeAll({"10 END"});
  // Zero is refused in each of the three positions: new number, first old line and step.
  EXPECT_EQ(RunDirect("RENUM 0", RenumStatement), kIllegalFunctionCall);
  EXPECT_EQ(RunDirect("RENUM 10,0", RenumStatement), kIllegalFunctionCall);
  EXPECT_EQ(RunDirect("RENUM 10,10,0", RenumStatement), kIllegalFunctionCall);
  // A "." may replace either line number but not the step.
  EXPECT_EQ(RunDirect("RENUM 10,10,.", RenumStatement), static_cast<int>(ErrorCode::kSyntaxError));
  EXPECT_EQ(RunDirect("RENUM A", RenumStatement), static_cast<int>(ErrorCode::kSyntaxError));
  EXPECT_EQ(Listing(), (Lines{"10 END"}));
  EXPECT_EQ(RunDirect("RENUM .,.,5", RenumStatement), kNoError);  // "." is the last line, 10
  EXPECT_EQ(Listing(), (Lines{"10 END"}));
}

// Contrast with RENUM 25,50 above, where lines exist but none is at or after the one asked for.
TEST_F(RenumTest, EmptyProgramIsNothingToDo) {
  EXPECT_EQ(RunDirect("RENUM", RenumStatement), kNoError);
  EXPECT_TRUE(program().Empty());
}

}  // namespace
}  // namespace basic
