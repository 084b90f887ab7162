10 REM BM4 - classic benchmark 4: constants
20 REM Scaled: the classic 1000-count loop is repeated R times (line 110).
100 PRINT "S"
110 FOR R=1 TO 10000
200 K=0
300 K=K+1
400 A=K/2*3+4-5
500 IF K<1000 THEN 300
510 NEXT R
600 PRINT "E"
610 PRINT "RESULT";K;A
700 END
