10 PRINT "moved down:";V>SEG(2)-SEG(1)
20 PRINT A$;"|";B$(1);"|";B$(2);"|";N%;"|";LEN(Z$);"|";X$;"|";Y$;"|"
30 Z$=Z$+"+":A$="a"+A$:PRINT LEN(Z$);LEN(A$);FRE("")>0
