10 REM Sequential file benchmark: each pass writes 20000 lines (a number and a text) with
20 REM PRINT # and reads them back twice, with INPUT # and with LINE INPUT #.
30 REM B: is the scratch directory the runner maps with --drive.
100 T$="ABCDEFGHIJKLMNOP"
110 FOR R=1 TO 10
120 OPEN "O",#1,"B:SEQ.DAT"
130 FOR I=1 TO 20000
140 PRINT #1,I MOD 100;",";T$
150 NEXT I
160 CLOSE #1
170 OPEN "I",#1,"B:SEQ.DAT"
180 S=0:L=0
190 FOR I=1 TO 20000
200 INPUT #1,A,B$
210 S=S+A:L=L+LEN(B$)
220 NEXT I
230 CLOSE #1
240 OPEN "I",#1,"B:SEQ.DAT"
250 V=0:N=0
260 WHILE NOT EOF(1)
270 LINE INPUT #1,A$
280 V=V+VAL(A$):N=N+1
290 WEND
300 CLOSE #1
310 NEXT R
320 PRINT "RESULT";S;L;V;N
330 END
