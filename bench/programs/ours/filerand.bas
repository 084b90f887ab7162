10 REM Random file benchmark: each pass writes 10000 records of 32 bytes with PUT, in a
20 REM scrambled order (steps of 7919 modulo 10000), and reads them back with GET in another
30 REM (steps of 3761). B: is the scratch directory the runner maps with --drive.
100 FOR R=1 TO 5
110 OPEN "R",#1,"B:RAND.DAT",32
120 FIELD #1,2 AS K$,4 AS V$,26 AS T$
130 P=0
140 FOR I=1 TO 10000
150 K=P+1:LSET K$=MKI$(K):LSET V$=MKS$(K MOD 100):LSET T$="RECORD"
160 PUT #1,K
170 P=P+7919:IF P>=10000 THEN P=P-10000
180 NEXT I
190 CLOSE #1
200 OPEN "R",#1,"B:RAND.DAT",32
210 FIELD #1,2 AS K$,4 AS V$,26 AS T$
220 S=0:C=0:P=0
230 FOR I=1 TO 10000
240 K=P+1:GET #1,K
250 IF CVI(K$)=K AND LEFT$(T$,6)="RECORD" THEN C=C+1
260 S=S+CVS(V$)
270 P=P+3761:IF P>=10000 THEN P=P-10000
280 NEXT I
290 CLOSE #1
300 NEXT R
310 PRINT "RESULT";C;S
320 END
