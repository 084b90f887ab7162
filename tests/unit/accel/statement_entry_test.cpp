// What the statement loop does as each statement starts, the same with every remembered form
// (compiled expressions and assignments, loop sites, remembered jumps and scans) on and with all
// of them off: the Break poll before every statement, assignments included, and a jump that
// enters a line with the IF flag clear, so that an ELSE there is a Syntax error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "engine/engine.h"
#include "host/batch_keyboard.h"
#include "host/key_script.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"

namespace basic {
namespace {

// Types the key script into a fresh interpreter (holds count statements as in a batch session)
// and returns the text of screen row 0 with its trailing blanks removed.
std::string FirstRowAfter(const std::string& keys, bool remembering) {
  Machine machine;
  Interpreter interpreter(machine);
  interpreter.acceleration().SetEnabled(remembering);
  KeyScript script = ParseKeyScript(keys);
  EXPECT_TRUE(script.error.empty()) << script.error;
  BatchKeyboard keyboard(std::move(script.items),
                         [&machine](uint16_t key) { machine.keyboard().Push(key); });
  machine.SetKeyboardHost(&keyboard);
  try {
    interpreter.engine().Start();
  } catch (const SessionEnd&) {
  }
  machine.SetKeyboardHost(nullptr);
  std::string row;
  for (uint16_t column = 0; column < 80; ++column) {
    row += static_cast<char>(machine.memory().Read8(0x0040, static_cast<uint16_t>(0x100 + column * 2)));
  }
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

struct EntryCase {
  const char* what;
  const char* keys;     // ends by clearing the screen and printing the result on row 0
  const char* printed;  // row 0 afterwards
};

// {WAIT n} lets n statements run (RUN is the first) before Ctrl-C reaches the buffer, so the
// poll before statement n+1 stops the program with the first n-1 of its statements done.
const EntryCase kCases[] = {
    {"Break before the loop's GOTO, round 10",
     "10 A=A+1:B=B+1:C=C+1:GOTO 10\nRUN\n{WAIT 40}{C-C}CLS: PRINT A;B;C\n", " 10  10  10"},
    {"Break before the first assignment, round 11",
     "10 A=A+1:B=B+1:C=C+1:GOTO 10\nRUN\n{WAIT 41}{C-C}CLS: PRINT A;B;C\n", " 10  10  10"},
    {"Break before the second assignment, round 11",
     "10 A=A+1:B=B+1:C=C+1:GOTO 10\nRUN\n{WAIT 42}{C-C}CLS: PRINT A;B;C\n", " 11  10  10"},
    {"Break before the third assignment, round 11",
     "10 A=A+1:B=B+1:C=C+1:GOTO 10\nRUN\n{WAIT 43}{C-C}CLS: PRINT A;B;C\n", " 11  11  10"},
    {"Break before the second assignment, round 1",
     "10 A=A+1:B=B+1:C=C+1:GOTO 10\nRUN\n{WAIT 2}{C-C}CLS: PRINT A;B;C\n", " 1  0  0"},
    {"Break before a string and an array assignment, round 6",
     "10 A$=A$+\"x\":B(1)=B(1)+1:N%=N%+1:GOTO 10\nRUN\n{WAIT 22}{C-C}CLS: PRINT A$;B(1);N%\n",
     "xxxxxx 5  5"},
    {"Break in the rounds of an empty loop",
     "10 FOR I=1 TO 30000: NEXT I\nRUN\n{WAIT 50}{C-C}CLS: PRINT I\n", " 49"},
    {"a taken IF's jump onto ELSE",
     "10 N=N+1: IF N<9 THEN 20\n20 ELSE N=N+100\n30 IF N<5 THEN 10\nRUN\nCLS: PRINT N;ERR;ERL\n",
     " 1  2  20"},
    {"every round's jump onto ELSE, trapped",
     "5 ON ERROR GOTO 99\n10 N=N+1: IF N<9 THEN 20\n20 ELSE N=N+100\n30 IF N<5 THEN 10\n"
     "40 END\n99 E=E+ERR: RESUME 30\n"
     "RUN\nCLS: PRINT N;E\n",
     " 5  10"},
    {"a jump onto ELSE from a false IF's ELSE and from a GOSUB after THEN",
     "5 ON ERROR GOTO 99\n10 N=N+1: IF N>9 THEN 40 ELSE 20\n20 ELSE N=N+100\n30 IF N<4 THEN 10\n"
     "35 N=N+1: IF N<8 THEN GOSUB 20\n40 END\n99 E=E+ERR: IF N<4 THEN RESUME 30 ELSE RESUME 35\n"
     "RUN\nCLS: PRINT N;E\n",
     " 8  14"},
};

class StatementEntryTest : public ::testing::TestWithParam<bool> {};

TEST_P(StatementEntryTest, PollsBeforeEveryStatementAndEntersLinesOutsideIf) {
  for (const EntryCase& entry : kCases) {
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(FirstRowAfter(entry.keys, GetParam()), entry.printed);
  }
}

INSTANTIATE_TEST_SUITE_P(RememberedForms, StatementEntryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "On" : "Off");
                         });

}  // namespace
}  // namespace basic
