10 REM BM1 - classic benchmark 1: empty FOR loop
20 REM Scaled: the classic 1000-count loop is repeated R times (line 110),
30 REM so every value stays exact even in single precision.
100 PRINT "S"
110 FOR R=1 TO 100000
200 FOR K=1 TO 1000
300 NEXT K
310 NEXT R
400 PRINT "E"
410 PRINT "RESULT";K
500 END
