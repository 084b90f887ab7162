10 REM LINE benchmark: one pass draws 5000 lines between ends on four stepped sequences, in
20 REM the colours 1..7 by turn; R passes (line 110). The two versions step along a line
30 REM differently, so RESULT is what both agree on: the lines drawn and the colours at the
40 REM two ends of the last one.
100 DEFINT A-Z
110 FOR R=1 TO 40
120 A=0:B=0:C=0:D=0:N=0
130 FOR I=1 TO 5000
140 A=(A+263) MOD 640:B=(B+71) MOD 200:C=(C+467) MOD 640:D=(D+113) MOD 200
150 K=I MOD 7+1:LINE (A,B)-(C,D),K:N=N+1
160 NEXT I
170 NEXT R
180 PRINT "RESULT";R;N;COLOR(A,B);COLOR(C,D);K
190 END
