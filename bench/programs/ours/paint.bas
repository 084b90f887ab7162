10 REM PAINT benchmark: a frame of 620 x 176 pixels holding 40 filled boxes, its inside painted
20 REM over 200 times per pass in the colours 1..6 by turn; R passes (line 130). RESULT: the
30 REM colour sum over a sample grid.
100 DEFINT A-Z
110 LINE (10,8)-(629,183),7,B
120 FOR J=0 TO 3:FOR K=0 TO 9:LINE (40+K*60,25+J*40)-(60+K*60,40+J*40),7,BF:NEXT K:NEXT J
130 FOR R=1 TO 5
140 FOR I=1 TO 200:PAINT (20,15),I MOD 6+1,7:NEXT I
150 NEXT R
160 S=0
170 FOR Y=0 TO 183 STEP 7:FOR X=0 TO 639 STEP 13:S=S+COLOR(X,Y):NEXT X:NEXT Y
180 PRINT "RESULT";R;S
190 END
