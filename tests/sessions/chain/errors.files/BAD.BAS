10 PRINT "kept line"
PRINT "no number"
30 PRINT "never read"
