10 PRINT "moved down:";V>SEG(2)-SEG(1)
20 PRINT A$;"|";B$(1);"|";B$(2);"|";N%;"|";LEN(Z$);"|";X$;"|";Y$;"|"
30 Z$=Z$+"+":A$="a"+A$:PRINT LEN(Z$);LEN(A$);FRE("")>0
40 NW=4:NW$="new":DIM C(3):C(2)=8:ERASE B$:DIM B$(1):PRINT NW;NW$;C(2);N%;LEN(A$);V>0;B$(1);"|"
