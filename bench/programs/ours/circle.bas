10 REM CIRCLE benchmark: one pass draws 1000 circles, centres on two stepped sequences kept
20 REM 60 pixels from the sides, radii 5..60, colours 1..7 by turn; R passes (line 110). The
30 REM two versions trace a circle differently (this one with the machine's aspect) and round
40 REM its radius apart by a pixel, so RESULT is what both agree on: the circles drawn, the last
50 REM one's colour, and whether that colour lies within a pixel of its left and right ends.
100 DEFINT A-Z
110 FOR R=1 TO 120
120 X=0:Y=0:N=0
130 FOR I=1 TO 1000
140 X=(X+263) MOD 520:Y=(Y+71) MOD 80:Q=I MOD 56+5
150 K=I MOD 7+1:CIRCLE (X+60,Y+60),Q,,,,K:N=N+1
160 NEXT I
170 NEXT R
180 L=0:M=0:FOR D=-1 TO 1:L=L-(COLOR(X+60-Q+D,Y+60)=K):M=M-(COLOR(X+60+Q+D,Y+60)=K):NEXT D
185 PRINT "RESULT";R;N;K;SGN(L);SGN(M)
190 END
