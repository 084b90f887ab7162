10 PRINT "unix"
20 PRINT "lines"
