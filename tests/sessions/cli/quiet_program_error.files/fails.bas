10 PRINT "before"
20 PRINT 1/0:ERROR 5
30 PRINT "after"
