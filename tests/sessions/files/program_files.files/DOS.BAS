10 PRINT "dos"

20 PRINT "lines"
