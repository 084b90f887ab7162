10 REM BM2 - classic benchmark 2: IF/GOTO loop
20 REM Scaled: the classic 1000-count loop is repeated R times (line 110).
100 PRINT "S"
110 FOR R=1 TO 20000
200 K=0
300 K=K+1
400 IF K<1000 THEN 300
410 NEXT R
500 PRINT "E"
510 PRINT "RESULT";K
600 END
