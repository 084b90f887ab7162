10 REM GET/PUT benchmark: stripes in every colour, then per pass 2000 blocks of 64 x 32 pixels
20 REM taken with GET and put back with PUT elsewhere, both places on stepped sequences; R
30 REM passes (line 140). RESULT: the colour sum over a sample grid.
100 DEFINT A-Z
110 DIM A(400)
120 FOR K=0 TO 22:LINE (0,K*8)-(639,K*8+7),K MOD 8,BF:NEXT K
130 FOR K=0 TO 15:LINE (K*40,0)-(K*40+9,183),(K+3) MOD 8,BF:NEXT K
140 FOR R=1 TO 30
150 X=0:Y=0:U=0:V=0
160 FOR I=1 TO 2000
170 X=(X+263) MOD 576:Y=(Y+71) MOD 153:U=(U+467) MOD 576:V=(V+113) MOD 153
180 GET (X,Y)-(X+63,Y+31),A:PUT (U,V),A,PSET
190 NEXT I
200 NEXT R
210 S=0
220 FOR Y=0 TO 183 STEP 7:FOR X=0 TO 639 STEP 13:S=S+COLOR(X,Y):NEXT X:NEXT Y
230 PRINT "RESULT";R;S
240 END
