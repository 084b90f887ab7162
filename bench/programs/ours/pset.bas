10 REM PSET benchmark: one pass plots 20000 points along two stepped sequences, in the
20 REM colours 0..7 by turn; R passes (line 110). RESULT: the colour sum over the 3200 places
30 REM the sequence visits.
100 DEFINT A-Z
110 FOR R=1 TO 150
120 X=0:Y=0
130 FOR I=1 TO 20000
140 X=(X+263) MOD 640:Y=(Y+71) MOD 200
150 PSET (X,Y),I AND 7
160 NEXT I
170 NEXT R
180 S=0
190 FOR I=1 TO 3200:X=(X+263) MOD 640:Y=(Y+71) MOD 200:S=S+COLOR(X,Y):NEXT I
200 PRINT "RESULT";R;S
210 END
