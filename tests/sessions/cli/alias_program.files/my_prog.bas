10 PRINT "long name"
20 FILES
