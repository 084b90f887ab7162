10 REM BM3 - classic benchmark 3: arithmetic
20 REM Scaled: the classic 1000-count loop is repeated R times (line 110).
100 PRINT "S"
110 FOR R=1 TO 9000
200 K=0
300 K=K+1
400 A=K/K*K+K-K
500 IF K<1000 THEN 300
510 NEXT R
600 PRINT "E"
610 PRINT "RESULT";K;A
700 END
