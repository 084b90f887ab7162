// Programs run with the FOR and NEXT sites and the scans' ends remembered and with every scan and
// lookup made anew must leave the emulated machine byte for byte the same (name buffer, lookup
// mode, frames, loop variables, screen shadow), apart from the scratch bytes below the machine
// stack pointer.
// Each loop statement runs at least four times, so the later runs take their remembered sites.
#include <gtest/gtest.h>

#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "engine/engine.h"

namespace basic {
namespace {

using testing_support::FirstDifference;
using testing_support::MachineState;

MachineState RunKeys(const std::string& keys, bool remembering) {
  return testing_support::RunTypedSession(keys, [remembering](Interpreter& interpreter) {
    interpreter.acceleration().SetEnabled(remembering);
  });
}

class LoopSitesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopSitesTest, LeaveTheMachineAsFreshScansAndLookupsDo) {
  const MachineState fresh = RunKeys(GetParam(), false);
  const MachineState remembered = RunKeys(GetParam(), true);
  EXPECT_EQ(fresh.stack_pointer, remembered.stack_pointer);
  EXPECT_TRUE(fresh.memory == remembered.memory) << FirstDifference(fresh, remembered);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LoopSitesTest,
    ::testing::Values(
        // Nested loops, variable lists, negative and fractional steps, long names, integers
        // that overflow, NEXT without a variable after a limit that reads another variable.
        "10 N=3:LONGNAME=2\n"
        "20 FOR R=1 TO 6\n"
        "30 FOR I=1 TO N: FOR J%=1 TO 2: S=S+I*J%: NEXT J%, I\n"
        "40 FOR K=10 TO 1 STEP -3: NEXT K: FOR X=.25 TO 2: NEXT\n"
        "50 FOR LONGNAME=1 TO LONGNAME+1: NEXT LONGNAME: FOR Q%=32765 TO 32767: NEXT\n"
        "60 FOR I=1 TO N: NEXT: NEXT R: PRINT S;I;J%;K;X;LONGNAME;Q%\n"
        "RUN\n",
        // A POKE that renames a NEXT's variable between runs, caught and resumed.
        "10 ON ERROR GOTO 100\n"
        "20 DEF SEG=SEG(1): T=PEEK(&H1AC)+256*PEEK(&H1AD)\n"
        "30 A=T: WHILE PEEK(A)<>&HB3 OR PEEK(A+2)<>ASC(\"Q\"): A=A+1: WEND: A=A+2\n"
        "40 FOR R=1 TO 6: FOR Q=1 TO 2: NEXT Q: IF R=4 THEN POKE A,ASC(\"R\")\n"
        "50 NEXT R: PRINT R;Q: END\n"
        "100 PRINT ERR;ERL;R;Q: RESUME NEXT\n"
        "RUN\n",
        // Loop bodies that create variables and arrays and churn the string space, so the
        // lookups change between the runs and within a FOR's own evaluation.
        "10 FOR R=1 TO 5: FOR I=1 TO LEN(STR$(R)+\"AB\"): V=I: NEXT I: Z(R)=R: NEXT R\n"
        "20 FOR R=1 TO 4: ON R GOSUB 100,200,300,400: FOR I=1 TO R: NEXT: NEXT R\n"
        "30 FOR R=1 TO 5: FOR I=1 TO FRE(\"\")-FRE(0)+2: A$=A$+\"X\": NEXT I, R: PRINT "
        "I;R;LEN(A$)\n"
        "40 END\n"
        "100 A1=1: RETURN\n200 A2=2: RETURN\n300 A3%=3: RETURN\n400 DIM W(3): RETURN\n"
        "RUN\n",
        // Jumps back into active loops, subroutines that leave loops open, RETURN dropping them.
        "10 N=0\n"
        "20 FOR I=1 TO 3: N=N+1: IF N<8 THEN GOSUB 100\n"
        "30 NEXT I: IF N<12 THEN 20\n"
        "40 PRINT N;I;J;K: END\n"
        "100 FOR J=1 TO 2: NEXT: FOR K=1 TO 5: IF K=2 THEN RETURN\n"
        "110 NEXT K\n"
        "RUN\n",
        // The name buffer and lookup mode read by PEEK while loops run, and loops typed as
        // direct lines at the same buffer positions as each other.
        "10 DEF SEG=SEG(2): N2=2: CC=1\n"
        "20 FOR R=1 TO 5: FOR I=1 TO N2: PRINT PEEK(&HBC);PEEK(&HBE);PEEK(&HD6);: NEXT I\n"
        "30 FOR CC=CC TO N2: PRINT PEEK(&HBC);PEEK(&HBF);PEEK(&HC0);: NEXT: CC=1: NEXT R\n"
        "RUN\n"
        "I=0:J=0\n"
        "FOR I=1 TO 2:NEXT I:PRINT 1\n"
        "FOR I=1 TO 2:NEXT:PRINT 22\n"
        "FOR J=1 TO 3:NEXT J:PRINT J\n",
        // Bounds that are constants of every kind, converted to the loop variable's type
        // (rounded, out of range, negated), a limit that is not one, loops that run zero times
        // into a NEXT list, and a FOR ended by ELSE, also when a loop comes back to it without
        // the IF that holds it.
        "10 ON ERROR GOTO 100\n"
        "20 FOR R=1 TO 5: FOR I%=&H10 TO &O30 STEP 2: NEXT: FOR X=1.5 TO 3.25# STEP .5: NEXT X\n"
        "30 FOR I%=1.5 TO 3.7: NEXT I%: FOR X=2.5# TO 1 STEP -.5: NEXT\n"
        "35 FOR Y!=1D+38 TO 1.5E38 STEP 2E37: NEXT\n"
        "40 FOR J=1 TO R MOD 3: FOR K=5 TO 1: NEXT K, J: FOR M%=2 TO 1 STEP 1: NEXT M%\n"
        "50 IF R>2 THEN E=1/(R MOD 2): FOR Q=1 TO 2: FOR Z=1 TO 1 ELSE Z=9: GOTO 70\n"
        "60 NEXT Z: NEXT Q\n"
        "70 IF R<4 THEN FOR Q%=1 TO 40000: NEXT Q%\n"
        "80 NEXT R: PRINT I%;X;Y!;J;K;M%;Z;Q%: END\n"
        "100 PRINT ERR;ERL;R;Z;: IF ERR=11 THEN RESUME NEXT ELSE RESUME 80\n"
        "RUN\n",
        // A POKE that changes a FOR's constant limit between its runs.
        "10 DEF SEG=SEG(1): T=PEEK(&H1AC)+256*PEEK(&H1AD)\n"
        "20 A=T: WHILE PEEK(A)<>18 OR PEEK(A+1)<>&H4D: A=A+1: WEND\n"
        "30 FOR R=1 TO 6: N=0: FOR Q=1 TO 77 STEP 70: N=N+1: NEXT Q: PRINT N;Q;\n"
        "40 IF R=3 THEN POKE A+1,1\n"
        "50 NEXT R\n"
        "RUN\n",
        // Loops whose rounds go on where the body's first statement starts: on the FOR's line
        // after blanks and colons, on the next line (begun as a line is, trace marks and the IF
        // flag included), in the direct line; empty bodies, one ended by an overflow, NEXT lists.
        "10 ON ERROR GOTO 100\n"
        "20 FOR R=1 TO 4: FOR I=1 TO 3 : : NEXT I: FOR J=1 TO 2: FOR K=1 TO 3: NEXT K, J\n"
        "30 DEF SEG=SEG(1): IF R>0 THEN FOR L=1 TO 6\n"
        "40 F=F+PEEK(&H1BA): IF L>0 THEN NEXT L: IF R=2 THEN TRON\n"
        "50 FOR M=1 TO 2\n"
        "60 :: N=N+M: NEXT M: FOR Y=1E+38 TO 1.7E+38 STEP 3E+37: NEXT Y\n"
        "70 TROFF: NEXT R: PRINT I;J;K;L;M;N;Y;F: END\n"
        "80 NEXT P: PRINT P: END\n"
        "100 PRINT ERR;ERL;Y;: RESUME NEXT\n"
        "RUN\n"
        "FOR P=1 TO 3: GOTO 80: NEXT P\n",
        // IF jumps taken again and again (THEN and GOTO, with ELSE, traced), one whose
        // reference is followed by more text, and false conditions that take their ELSE.
        "10 ON ERROR GOTO 90: N=0\n"
        "20 N=N+1: IF N<5 THEN 20 ELSE 30\n"
        "30 IF N<9 THEN N=N+1: GOTO 30\n"
        "40 IF N<12 GOTO 45 ELSE 50\n"
        "45 N=N+1: IF N=11 THEN TRON: GOTO 40 ELSE 40\n"
        "50 TROFF: M=M+1: IF M<4 THEN 60 X\n"
        "55 IF M<4 THEN 50\n"
        "60 PRINT N;M: END\n"
        "90 PRINT ERR;ERL;: RESUME NEXT\n"
        "RUN\n",
        // GOSUB from the same statements again and again (in a loop, after THEN, one with
        // more text after its reference, from the direct line) and RETURN to each.
        "10 ON ERROR GOTO 90\n"
        "20 FOR I=1 TO 5: GOSUB 100: GOSUB 100 X: NEXT I\n"
        "30 GOSUB 110: PRINT N;M: END\n"
        "90 M=M+1: RESUME NEXT\n"
        "100 N=N+1: RETURN\n"
        "110 IF N<20 THEN GOSUB 100: GOTO 110\n"
        "115 RETURN\n"
        "RUN\n"
        "GOSUB 100: PRINT N\n"
        "GOSUB 100: PRINT N\n",
        // A FOR whose bounds find the machine stack too low to evaluate them, after runs
        // with room to spare: the error, and the line it names, are the FOR's.
        "10 ON ERROR GOTO 100\n"
        "20 FOR I=1 TO 2: NEXT I\n"
        "30 GOSUB 20\n"
        "100 END\n"
        "RUN\n"));
}  // namespace
}  // namespace basic
