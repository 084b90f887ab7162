// Programs run with the compiled expressions and with every expression read from the text must
// leave the emulated machine byte for byte the same (screen shadow, variables, name buffer,
// flags), apart from the scratch bytes below the machine stack pointer. Each program runs its
// expressions at least four times, so the later rounds take the compiled form (an expression
// is compiled when it is met the second time, an assignment after that).
#include <gtest/gtest.h>

#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"

namespace basic {
namespace {

using testing_support::FirstDifference;
using testing_support::MachineState;

MachineState RunProgram(const std::string& program, bool compiling) {
  return testing_support::RunTypedSession(program + "RUN\n", [compiling](Interpreter& interpreter) {
    interpreter.acceleration().SetEnabled(compiling);
  });
}

class CompiledExpressionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CompiledExpressionTest, LeavesTheMachineAsReadingTheTextDoes) {
  const MachineState read = RunProgram(GetParam(), false);
  const MachineState compiled = RunProgram(GetParam(), true);
  EXPECT_EQ(read.stack_pointer, compiled.stack_pointer);
  EXPECT_TRUE(read.memory == compiled.memory) << FirstDifference(read, compiled);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CompiledExpressionTest,
    ::testing::Values(
        // Every operator and type mix, integer overflow into single, prefix signs, NOT.
        "10 A%=300:B=2.5:C#=1/3#:D%=-7:DIM M(9)\n"
        "20 FOR I=1 TO 4\n"
        "30 X=A%*A%+B-C#*I:Y=A%\\3+D% MOD 4-2^I:Z=-B^2+--A%-+-I\n"
        "40 W=(A%>B)+(B<=C#)*2-(I<>2)+(NOT I AND 7 OR 8 XOR 3 EQV 1 IMP 0)\n"
        "50 V#=C#+I/7#:U%=I*1000+&H10+&O7:T=1E+10*B-1.5E-3\n"
        "55 R=B-5+B*-3-B/-2-B- -1>B-0:S#=C#-7:Q=-B+1:P=-(-B)*-B+-&H8000-B*-0-D%\n"
        "56 L=B<I:L%=B/2>=I:L#=B*2<>I*1.5:M(I)=B<I\n"
        "60 PRINT X;Y;Z;W;V#;U%;T;R;S#;Q;P;L;L%;L#;M(I):NEXT\n",
        // Adding exactly 1 to singles: whole numbers up to and past 2^24, zero, negatives,
        // fractions, near the largest single (the add's overflow), 1 plus a whole number.
        "10 ON ERROR GOTO 90: FOR I=1 TO 4\n"
        "20 K=16777214+I: K=K+1: L=I*8388608!: L=L+1: M=-I: M=M+1: N=I/2: N=N+1: O=0: O=O+1\n"
        "30 P=1.7E+38: P=P+1: Q=2^(I+20)-1: Q=Q+1: R=1+Q: S=-0: S=S+1\n"
        "40 PRINT K;L;M;N;O;P;Q;R;S: NEXT: END\n"
        "90 PRINT ERR;ERL: RESUME NEXT\n",
        // Functions of one number, with integer, single and double arguments.
        "10 FOR I=1 TO 4:K=I*1.7:K#=K*3#\n"
        "20 PRINT SIN(K);COS(K#);TAN(I);ATN(K);LOG(K);EXP(I);SQR(K#);INT(-K);FIX(-K)\n"
        "30 PRINT ABS(-32768+I-1);SGN(-K);CINT(K);CSNG(K#);CDBL(K);K^2;2^I:NEXT\n",
        // Names: long ones, suffixes, one that does not exist, DEFINT between rounds.
        "10 FOR I=1 TO 4:ABCDEFGHIJKLMNOPQ=I:ABCDEFGHIJKLMNOPR=ABCDEFGHIJKLMNOPQ+NOSUCH\n"
        "20 X.1=X.1+ABCDEFGHIJKLMNOPR:Q!=Q!+1:Q#=Q#+Q!:PRINT X.1;Q#;NOSUCH%\n"
        "30 IF I=2 THEN DEFINT Q\n"
        "40 NEXT:PRINT Q;Q!\n",
        // Arrays: one to three dimensions, subscripts that are expressions or arrays, targets.
        "10 DIM A(5),B%(3,4),C#(2,2,2)\n"
        "20 FOR I=1 TO 4:A(I)=I*I:B%(I-1,I)=A(I)+B%(I-1,I-1):C#(I MOD 3,1,I\\2)=A(A(1)+1)/3\n"
        "30 S=A(I)+B%(I-1,I)+C#(I MOD 3,1,I\\2)+A(B%(0,1)):PRINT S:NEXT\n",
        // One-dimensional elements by one operand, in and out of range, stored and compared.
        "10 ON ERROR GOTO 100:DIM F(20),G%(5):FOR I=0 TO 24:F(I)=1:G%(I)=I+.5\n"
        "20 IF F(I-1)=1 THEN C=C+G%(I\\4)\n"
        "30 NEXT:PRINT C:END\n"
        "100 PRINT \"E\";ERR;I:RESUME NEXT\n",
        // An array read before it exists, then made; OPTION BASE 1.
        "10 OPTION BASE 1:FOR I=1 TO 4:PRINT N(I)+1:N(I)=I:NEXT:PRINT N(2)\n",
        // Failures part-way: overflow, division by zero, subscript and function errors,
        // trapped and resumed, so the same expressions run again after them.
        "10 ON ERROR GOTO 100\n"
        "20 K%=32000:FOR I=1 TO 6:K%=K%+200:A=1/(3-I):DIM Z(3):Z(I)=I:B=LOG(4-I)\n"
        "30 C%=I*16000:PRINT K%;A;Z(I);B;C%:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // The machine stack running out inside a nested expression of a recursive GOSUB.
        "10 ON ERROR GOTO 100:D=0\n"
        "20 D=D+1:X=((((((D+1)*2)+3)*4)+5)*6):GOSUB 20\n"
        "100 PRINT \"E\";ERR;D:END\n",
        // A DIM whose bounds are read from arrays; ERASE and CLEAR between rounds.
        "10 I=I+1:DIM A(4):A(2)=I:DIM B(A(2)+1):B(A(2))=7:PRINT B(A(2))+A(2)\n"
        "20 ERASE A,B:IF I<4 THEN 10\n"
        "30 CLEAR:FOR J=1 TO 2:X=X+J:NEXT:PRINT X\n",
        // A POKE into the default type table between rounds changes what a name means.
        "10 FOR I=1 TO 4:A=A+1.5:PRINT A+1:IF I=2 THEN DEF SEG=SEG(2):POKE 0,2\n"
        "20 NEXT\n",
        // String expressions: literals (one ending at the end of the line), variables that do
        // and do not exist, the substring functions nested and at their edges, CHR$ and STR$
        // of every type, and the numeric functions of strings.
        "10 FOR I=1 TO 4:A$=A$+CHR$(64+I*1.4)+\"-\":B$=MID$(A$,I,2)+LEFT$(A$,I-1)+RIGHT$(A$,9)\n"
        "20 C$=MID$(A$+NONE$,I*2):D$=MID$(MID$(B$,2)+LEFT$(A$,I),I,I+1)+STR$(I/3)+STR$(-I%)\n"
        "30 E$=STR$(I*1D+20)+MID$(A$,40)+LEFT$(\"\",I)+RIGHT$(B$,0)+CHR$(I#)+\"x\n"
        "40 P=INSTR(A$,\"C\")+INSTR(I,A$+B$,\"-\")+LEN(D$)+VAL(STR$(I)+\"5\")+ASC(C$+\"z\")\n"
        "50 IF A$+\"\"<B$ AND C$=C$ THEN P=-P\n"
        "60 PRINT A$;B$;C$;D$;E$;P:NEXT\n",
        // Long names, so that later lookups leave the tails of earlier ones in the name buffer;
        // a DEFSTR between rounds makes a plain name a string.
        "10 ON ERROR GOTO 100:ABCDEFGHIJKLMNOPQ$=\"long\":N.1234567890=2:FOR I=1 TO 4\n"
        "20 X$=MID$(ABCDEFGHIJKLMNOPQ$,N.1234567890,I)+CHR$(N.1234567890+64)+Y:PRINT X$\n"
        "30 IF I=2 THEN DEFSTR Y\n"
        "40 NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Failures part-way, trapped and resumed: byte arguments out of range or overflowing,
        // a MID$ start of 0, a concatenation of 256 characters.
        "10 ON ERROR GOTO 100:A$=\"abc\":FOR I=1 TO 6:K=I*60:L=10^(I*7)\n"
        "20 B$=A$+CHR$(K):C$=MID$(A$,I-1,1)+LEFT$(A$,L):D$=STRING$(253,\"d\"):D$=D$+CHR$(I)+A$\n"
        "30 PRINT I;B$;C$;LEN(D$):NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // The string space nearly full, so that the temporary strings need it compacted.
        "10 DIM S$(260):B$=STRING$(200,\"b\"):C$=STRING$(200,\"c\")\n"
        "20 S$(I)=STRING$(250,65+I MOD 26):I=I+1:IF FRE(\"\")>400 THEN 20\n"
        "30 ON ERROR GOTO 100:PRINT I;FRE(\"\"):FOR J=0 TO 30:IF J MOD 3=0 THEN S$(J)=\"\"\n"
        "40 A$=MID$(B$,J MOD 7+150)+LEFT$(C$,J MOD 150)+CHR$(65+J MOD 26):NEXT\n"
        "50 PRINT FRE(\"\");LEN(A$);A$:END\n"
        "100 PRINT \"E\";ERR;J;:RESUME NEXT\n",
        // A FIELD-like variable (its location byte poked): read from the work area, and refused
        // as the target of LET.
        "10 ON ERROR GOTO 100:A$=\"HELLO\":P=VARPTR(A$):DEF SEG=SEG(2):POKE P+1,1\n"
        "15 FOR I=1 TO 4\n"
        "20 B$=A$+CHR$(48+I):A$=B$+\"!\":PRINT B$:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // A variable and a CHR$ assigned, the argument a variable of each type, a constant,
        // a singles add or multiply: values rounding into and out of 0..255 (-.4, 255.5,
        // 1E+10), sums and products that overflow, a constant CHR$ that always fails.
        "10 ON ERROR GOTO 100:FOR I=0 TO 11:READ X:X%=X:X#=X+.25#:Y=X-(X=20)*1.5E+38\n"
        "20 A$=A$+CHR$(X):B$=B$+CHR$(X%):C$=C$+CHR$(X#):D$=D$+CHR$(X+64):E$=E$+CHR$(X*2)\n"
        "30 F$=F$+CHR$(65):G$=G$+CHR$(300):H$=H$+CHR$(Y+Y):K$=K$+CHR$(Y*Y):L$=A$+CHR$(-X)\n"
        "40 PRINT I;LEN(A$);LEN(B$);LEN(C$);LEN(D$);LEN(E$);F$;LEN(G$);LEN(H$);K$;L$:NEXT:END\n"
        "50 DATA 65,66.5,-.4,255,255.5,256,-1,0,20,15.9,97,1E+10\n"
        "100 PRINT \"E\";ERR;ERL;:RESUME NEXT\n",
        // A whole-number constant plus a variable as the CHR$ argument (compiled after the first
        // two rounds): whole, fractional and negative values, sums below 0 and above 255, a
        // variable of 256 and more brought back by a negative constant, a negated variable,
        // constants that are fractions or large.
        "10 ON ERROR GOTO 100:FOR I=0 TO 14:READ X:Z=-X\n"
        "20 A$=A$+CHR$(64+X):B$=B$+CHR$(-5+X):C$=C$+CHR$(-300+X):D$=D$+CHR$(200+-X)\n"
        "30 E$=E$+CHR$(0+X):F$=F$+CHR$(64.5+X):G$=G$+CHR$(1000+X):H$=H$+CHR$(255+Z)\n"
        "40 PRINT I;A$;LEN(B$);LEN(C$);LEN(D$);LEN(E$);LEN(F$);LEN(G$);LEN(H$):NEXT:END\n"
        "50 DATA 1,3,26,-64,191,192,2.5,-2.5,.5,0,305,400,1E+10,-1E-10,5.000001\n"
        "100 PRINT \"E\";ERR;ERL;:RESUME NEXT\n",
        // The same appends with the hole table full (64 holes), then past 255 characters.
        "10 ON ERROR GOTO 100:DEF SEG=SEG(2):DIM S$(130):FOR I=1 TO 5:FOR J=0 TO 129:S$(J)=\"\"\n"
        "15 NEXT:X=FRE(\"\"):FOR J=0 TO 129:S$(J)=\"xy\":NEXT:FOR J=0 TO 127 STEP 2:S$(J)=\"\"\n"
        "20 NEXT:H=PEEK(&HE6):FOR J=1 TO 60:A$=A$+CHR$(64+J):B$=A$+CHR$(J):NEXT\n"
        "30 PRINT H;PEEK(&HE6);LEN(A$);A$:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL;:RESUME NEXT\n",
        // The same appends in a string space nearly full: the temporary string needs it
        // compacted, or the store does, or the string does not fit at all.
        "10 ON ERROR GOTO 100:DIM S$(270)\n"
        "20 S$(I)=STRING$(250,65+I MOD 26):I=I+1:IF FRE(\"\")>700 THEN 20\n"
        "30 FOR J=1 TO 300:A$=A$+CHR$(64+J MOD 26):B$=A$+CHR$(J MOD 256)\n"
        "40 IF J MOD 50=0 THEN PRINT J;FRE(0);LEN(A$);LEN(B$)\n"
        "50 NEXT:PRINT FRE(\"\"):END\n"
        "100 PRINT \"E\";ERR;J;:RESUME NEXT\n",
        // The same appends with the source's descriptor poked between rounds: into the program
        // text (location byte 1), onto the temporary top itself (the copy overlaps), across
        // the end of the segment; and the target's location byte poked (refused as a target).
        "10 ON ERROR GOTO 100:A$=\"source\":C$=\"\":DEF SEG=SEG(2):P=VARPTR(A$):Q=VARPTR(C$)\n"
        "20 FOR I=1 TO 16:IF I=5 THEN POKE P,30:POKE P+1,1:POKE P+2,1:POKE P+3,0\n"
        "30 IF I=9 THEN T=PEEK(&HB2)+256*PEEK(&HB3):POKE P,40:POKE P+1,0:POKE P+2,T AND 255:POKE "
        "P+3,T\\256\n"
        "40 IF I=13 THEN POKE P,40:POKE P+2,&HF0:POKE P+3,&HFF:POKE Q+1,1\n"
        "50 B$=A$+CHR$(48+I):C$=C$+CHR$(64+I):PRINT B$;LEN(C$):NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL;:RESUME NEXT\n",
        // The temporary top poked below the end of the variables: the temporary strings then
        // land on the variables themselves.
        "10 A$=\"start\":B=1:C$=\"\":DEF SEG=SEG(2):T=PEEK(&HB2)+256*PEEK(&HB3)\n"
        "20 FOR I=1 TO 4:POKE &HB2,(T-8) AND 255:POKE &HB3,(T-8)\\256:C$=A$+CHR$(64+I)+C$\n"
        "30 PRINT C$;B:NEXT\n",
        // Forms beyond what is compiled beside ones that are: more operands and substring
        // functions nested deeper than a form holds, a string FN, string arrays, comparisons.
        "10 DEF FNQ$(X$)=X$+\"q\":DIM W$(4):FOR I=1 TO 4:W$(I)=CHR$(96+I)\n"
        "20 "
        "A$=\"a\"+\"b\"+\"c\"+\"d\"+\"e\"+\"f\"+\"g\"+\"h\"+\"i\"+\"j\"+\"k\"+\"l\"+\"m\"+\"n\"+"
        "\"o\"+\"p\"+\"q\"\n"
        "30 B$=LEFT$(MID$(RIGHT$(LEFT$(MID$(A$,I),9),8),2),5)+STR$(I)+STR$(-I)+STR$(I*I)\n"
        "40 C$=FNQ$(W$(I))+W$(I)+LEFT$(W$(I)+A$,I):D$=MID$(A$,I,I)+CHR$(65-(W$(1)<W$(I)))\n"
        "50 IF A$<B$ AND MID$(A$,I)<>C$+D$ THEN PRINT A$;B$;C$;D$;INSTR(I,A$,W$(I)) ELSE PRINT\n"
        "60 NEXT\n",
        // The short forms with every store conversion, each also failing in some rounds:
        // elements stored from one operand (subscripts negative, out of range, overflowing;
        // values that do not fit an integer), single chains stored as integer and double,
        // comparisons stored, a function, a power and negated operands, constants.
        "10 ON ERROR GOTO 100:DIM F(5),G%(5),H#(5):FOR I=1 TO 5:X#=I*9000#:K=I*4E+18:J=I-2\n"
        "20 F(I)=1:G%(I)=X#:H#(I)=K:F(J)=I:G%(X#)=2:Q=G%(I):R=F(I)+.5\n"
        "30 A%=X#+1:B#=K*I:C=K*K:D%=I*2>K:E=I<3:L=LOG(J):M%=8^I:N=-K:O#=-X#:P=5\n"
        "40 PRINT F(I);G%(I);H#(I);A%;B#;C;D%;E;L;M%;N;O#;P;Q;R;7:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Float functions of a single variable or constant, maybe negated, stored into singles
        // (each also failing in some rounds: a logarithm or root of no positive number, an
        // exponential that overflows), beside the same functions stored converted and compared.
        "10 ON ERROR GOTO 100:FOR I=1 TO 6:K=I*1.5-4:J=I*30\n"
        "20 A=SIN(K):B=COS(-K):C=TAN(K):D=ATN(-K):E=LOG(K):F=EXP(J):G=SQR(K):H=LOG(2.5)\n"
        "30 P=SIN(-1.5):A%=SIN(K):B#=LOG(J):IF SQR(J)>7 THEN W=W+1\n"
        "40 PRINT A;B;C;D;E;F;G;H;P;A%;B#;W:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Powers of a single variable or constant by integer and single constants and
        // variables, stored into singles and compared: whole and fractional results, a
        // zero base or exponent (an integer power), a negative base by a fraction and an
        // overflow, each failing in some rounds.
        "10 ON ERROR GOTO 100:FOR I=1 TO 6:K=I-3:J%=I-2:E=I/2-1:B=K*1E+10\n"
        "20 A=K^2:C=K^J%:G=1.5^J%:L=K^0:M=K^E:IF K^J%>1 THEN W=W+1\n"
        "30 F=K^.5\n"
        "35 H=B^I\n"
        "40 PRINT A;C;F;G;H;L;M;W;K^J%:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Single pairs and one-dimensional elements, each also failing in some rounds: sums
        // and products that overflow, constants on either side, negated operands, comparisons
        // stored as integer and as single, elements read alone, converted, out of range and
        // compared in a condition, a pair in a condition that overflows, an element stored by
        // negated operands, chains, pairs and elements stored converted (some overflowing).
        "10 ON ERROR GOTO 100:DIM F(6),G%(6):FOR I=1 TO 6:K=I*3E+37:J=-I\n"
        "20 A=K+K:B=J*K:C=2*J:D%=J<-3:E=2>J:F(I)=J:G%(I-1)=F(I)*1000:H=-J*2.5+-K:F(-J)=-J\n"
        "30 X=F(I):Y%=F(I-1):Z=F(I+1)+J:IF F(I)=-3 THEN W=W+1\n"
        "40 IF K*10>1E+38 THEN V=V+1\n"
        "50 IF J+K<0 THEN U=U+1\n"
        "55 M%=K/3E+33+J:N#=J*2:O%=J*4000:P#=F(I)+J\n"
        "60 PRINT A;B;C;D%;E;F(I);G%(I-1);H;X;Y%;Z;W;V;U;M%;N#;O%;P#:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Comparisons of two singles as IF and WHILE conditions, taken whole: every relation,
        // a constant on either side, negated operands, -0 against 0, each true in some rounds and
        // false in others, and a POKE into the variables halfway that makes them learn again.
        "10 DEF SEG=SEG(2):N=-0:FOR I=1 TO 8:K=I*1.5:J=-K:P=VARPTR(N)\n"
        "20 IF K<6 THEN A=A+1\n"
        "30 IF -J>=K THEN B=B+1 ELSE B=B-1\n"
        "40 IF 4.5<>K THEN C=C+1:IF J<=-7.5 THEN D=D+1\n"
        "50 IF N=0 THEN E=E+1:IF K>J THEN F=F+K\n"
        "60 W=0:WHILE W<K:W=W+2:WEND:IF I=4 THEN POKE P,1\n"
        "70 PRINT A;B;C;D;E;F;W;N:NEXT\n",
        // The same statements run again after a CLEAR in front of them has moved the variable
        // segment (a smaller stack), so that every form runs over the new place.
        "10 DIM F(6):FOR I=1 TO 6:F(I)=I:A=A+F(I)*2+1:IF F(I)>2 THEN B=B+1\n"
        "20 NEXT:PRINT A;B\n"
        "RUN\n"
        "5 CLEAR ,,2000\n",
        // Element reads with an add or a comparison in IF, WHILE and PRINT, and singles chains
        // stored as integer and as single, each out of range or overflowing in some rounds.
        "10 ON ERROR GOTO 100:DIM F(5):FOR I=0 TO 7:F(I)=I*1E+37:K=I*9E+37\n"
        "20 IF F(I)+K>0 THEN W=W+1\n"
        "30 PRINT F(I-1);F(I)<K:WHILE F(I)>3E+37:F(I)=F(I)-2E+37:WEND\n"
        "40 A%=K/1E+34*I+I:B=K*I/4+K-I:PRINT A%;B;W;F(I):NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // Flat string LETs with the hole table full (the first store compacts) and stores of
        // the empty string, beside ones on a short table.
        "10 DEF SEG=SEG(2):DIM S$(130):FOR I=1 TO 6:FOR J=0 TO 129:S$(J)=\"\":NEXT:X=FRE(\"\")\n"
        "15 FOR J=0 TO 129:S$(J)=\"xy\":NEXT:FOR J=0 TO 127 STEP 2:S$(J)=\"\":NEXT:H=PEEK(&HE6)\n"
        "30 A$=A$+CHR$(64+I):B$=A$+\"-\"+A$:C$=\"\":D$=C$+C$+\"\":E$=B$+C$\n"
        "40 PRINT H;PEEK(&HE6);A$;B$;D$;E$:NEXT\n",
        // Flat string LETs in a nearly full string space: long values that take the old
        // places again, and one above 255 characters that fails every round.
        "10 ON ERROR GOTO 100:DIM S$(270):B$=STRING$(200,\"b\")\n"
        "20 S$(I)=STRING$(250,65+I MOD 26):I=I+1:IF FRE(\"\")>1500 THEN 20\n"
        "30 PRINT FRE(\"\"):FOR J=1 TO 6:A$=B$+CHR$(64+J):X1$=A$+\"1\":X2$=A$+\"2\"\n"
        "35 X3$=A$+\"3\":X4$=X3$+CHR$(J)+X3$:PRINT J;LEN(X1$);LEN(X2$);LEN(X3$);LEN(X4$):NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL;:RESUME NEXT\n",
        // The machine stack running out inside string functions of a recursive GOSUB.
        "10 ON ERROR GOTO 100:A$=\"xyz\"\n"
        "20 D=D+1:B$=MID$(LEFT$(RIGHT$(A$+CHR$(65+D MOD 26),3),2),1)+STR$(D):GOSUB 20\n"
        "100 PRINT \"E\";ERR;D;B$:END\n",
        // The numeric functions of strings on literals, variables that do and do not exist,
        // empty strings and a long name; INSTR from every start (0 taken as 1, past the end,
        // a pattern longer than the rest, an empty pattern or string); VAL of odd texts.
        "10 A$=\"ABCABC\":E$=\"\":LONGNAME.STRING$=\"XYZXYZ\":N$=\"1\":FOR J=0 TO 15:I=J MOD 8\n"
        "20 P=INSTR(A$,\"C\")+INSTR(I,A$,\"C\")*10+INSTR(I,A$,\"\")*100+INSTR(E$,\"\")\n"
        "30 Q=INSTR(I+1,A$,\"ABCABC\")+INSTR(A$,A$)*2+INSTR(I,\"ABC\",A$)+INSTR( \"\" , E$ )\n"
        "35 R=INSTR(I,LONGNAME.STRING$,NOSUCH$)+INSTR(I,E$,\"A\")+INSTR(I,A$,\"BCA\")*1000\n"
        "40 L=LEN(A$)+LEN(\"\")+LEN(NOSUCH$)*3+LEN(LONGNAME.STRING$)-ASC(A$)+ASC(\"z\")\n"
        "50 V=VAL(\" -12.5E1xyz\")+VAL(E$)+VAL(\"&H1F\")+VAL(\"1D3\")+VAL(\"3.25#\")\n"
        "55 W#=VAL(N$)+VAL(\"- 4\")/VAL(\".5e-1\")+VAL(\"&O17\")+VAL(\"12%\")+VAL(\"+\")\n"
        "60 PRINT P;Q;R;L;V;W#;VAL(N$):IF J<8 THEN N$=N$+\"9\"\n"
        "70 NEXT\n",
        // Failures part-way, trapped and resumed: a division by zero before and after a
        // string function (the evaluator raises at the division, before or after the copy),
        // ASC of an empty string, INSTR starts out of range or overflowing, VAL overflowing or
        // meeting an octal digit 8.
        "10 ON ERROR GOTO 100:B$=\"bytes\":FOR I=1 TO 6:Z=I-3:K=I*100-300:C$=LEFT$(B$,4-I)\n"
        "20 X=B/Z+LEN(B$):Y=LEN(B$)+INSTR(B$,\"t\")/Z:W=ASC(C$)+LEN(C$)\n"
        "30 U=INSTR(K,B$,\"s\"):T=INSTR(10^(I*2),B$,C$):V$=\"1E\"+MID$(STR$(I*8),2):S=VAL(V$)\n"
        "35 O$=\"&O1\"+MID$(STR$(5+I),2):Q=VAL(O$)\n"
        "40 PRINT X;Y;W;U;T;S;Q:NEXT:END\n"
        "100 PRINT \"E\";ERR;ERL:RESUME NEXT\n",
        // The machine stack running out inside LEN and INSTR of a recursive GOSUB.
        "10 ON ERROR GOTO 100:A$=\"xyz\"\n"
        "20 D=D+1:X=(((((LEN(A$)+1)*2+INSTR(D,A$,\"z\"))*3)+4)*5):GOSUB 20\n"
        "100 PRINT \"E\";ERR;D;X:END\n",
        // The string space nearly full: the temporary copies of the arguments need it
        // compacted, or find no room.
        "10 DIM S$(260):B$=STRING$(200,\"b\"):C$=STRING$(200,\"c\")+\"b\"\n"
        "20 S$(I)=STRING$(250,65+I MOD 26):I=I+1:IF FRE(\"\")>450 THEN 20\n"
        "30 ON ERROR GOTO 100:PRINT I;FRE(\"\"):FOR J=0 TO 40:IF J MOD 5=4 THEN S$(J)=\"\"\n"
        "40 IF LEN(D$)<240 THEN D$=D$+STRING$(9,\"d\")\n"
        "45 N=INSTR(C$,B$)+INSTR(J,C$,\"cb\")+LEN(B$)+ASC(C$)+VAL(B$)\n"
        "48 M=LEN(D$)+INSTR(D$,B$)+INSTR(B$,D$):PRINT N;M;:NEXT\n"
        "50 PRINT FRE(\"\");N:END\n"
        "100 PRINT \"E\";ERR;J;:RESUME NEXT\n",
        // String functions where they are not compiled: in subscripts, beside array elements,
        // in the arguments of CHR$ and STR$; and where they are: into array elements, in IF,
        // in a user function, with INSTR's start an expression.
        "10 DIM A(5),N%(3):A$=\"HELLO\":B$=\"L\":DEF FNL(X$)=LEN(X$)+INSTR(X$,\"L\")\n"
        "20 FOR I=1 TO 5:A(I)=LEN(A$)*I+INSTR(I*2-1,A$,B$):N%(INSTR(A$,B$)-2)=I\n"
        "30 C$=CHR$(LEN(A$)+64+I)+STR$(ASC(A$)+I):X=A(LEN(B$))+LEN(B$)*A(1)+FNL(A$)\n"
        "40 IF VAL(STR$(I))=I AND INSTR(A$,\"LL\")=3 THEN D=D+A(I)+N%(1)\n"
        "50 PRINT A(I);N%(1);C$;D;X:NEXT\n",
        // A descriptor poked to point into the temporary area, where an earlier copy of the
        // same expression lands (a byte that differs from round to round before it); one poked
        // to the work area (a FIELD-like location); the temporary top poked below the end of
        // the variables, so that the copies land on the value of P, read after them.
        "10 A$=\"HELLO\":B$=\"WORLD\":C$=\"X\":D$=\"Y\":DEF SEG=SEG(2):N=0:M=0:I=0:T=0\n"
        "20 P=VARPTR(A$):T=PEEK(&HB2)+256*PEEK(&HB3):POKE P+2,T AND 255:POKE P+3,T\\256\n"
        "25 POKE VARPTR(B$)+1,1\n"
        "30 FOR I=1 TO 4:D$=MID$(\"QXYZ\",I,1):N=LEN(C$)+ASC(A$)+LEN(D$)+INSTR(A$,C$)\n"
        "32 M=VAL(A$)+INSTR(B$,C$)+LEN(B$)\n"
        "35 PRINT N;M:NEXT\n"
        "40 POKE &HB2,(T-4) AND 255:POKE &HB3,(T-4)\\256\n"
        "50 FOR I=1 TO 4:N=INSTR(C$,\"X\")+LEN(C$)+I:D$=MID$(\"QXYZ\",I,1):M=LEN(D$)+LEN(C$)+P\n"
        "60 PRINT N;I;M:NEXT\n",
        // String functions in the numeric arguments of CHR$ and STR$: their copies land inside
        // the concatenation, and the bytes they leave past its result change from round to round.
        "10 FOR I=1 TO 6:A$=STRING$(I*3,64+I):B$=CHR$(LEN(A$)+64)+STR$(ASC(A$)+VAL(A$))\n"
        "20 PRINT B$:NEXT\n",
        // An array whose data paragraph is poked into the temporary area, read beside a string
        // function whose copy lands on the element (another string left there before).
        "10 DIM A(3):DEF SEG=SEG(2):E=PEEK(&H7C)+256*PEEK(&H7D)+&H1E8:T=0:X=0:I=0:Q=0:A$=\"\"\n"
        "20 B$=\"\":T=PEEK(&HB2)+256*PEEK(&HB3):Q=SEG(2)+INT(T/16)+2\n"
        "30 POKE E+8,Q-INT(Q/256)*256:POKE E+9,INT(Q/256)\n"
        "40 FOR I=1 TO 4:A$=STRING$(60,140+I):B$=STRING$(60,150):X=LEN(A$)+A(0):PRINT X:NEXT\n"));

}  // namespace
}  // namespace basic
