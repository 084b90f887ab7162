10 PRINT "ok"
PRINT "no number"
30 PRINT "never"
