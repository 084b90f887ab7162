100 PRINT "part: I=";I;"I%=";I%;"X=";X;"X!=";X!
110 X=2.7:PRINT "X=2.7 gives";X
120 DIM Z(0):PRINT "Z(0) dimensioned"
