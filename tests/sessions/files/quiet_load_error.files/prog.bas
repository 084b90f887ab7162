10 PRINT "loading"
20 LOAD "BAD"
