10 PRINT "kept"
no number
