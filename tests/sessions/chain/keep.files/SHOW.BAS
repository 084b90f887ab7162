10 PRINT "I%=";I%;"S=";S;"D#=";D#;"T$=";T$;" L$=";L$;" R$=";R$;" F$=";F$
20 PRINT "A(3)=";A(3);"N$(1)=";N$(1);" N$(2)=";N$(2);" M%(1,2)=";M%(1,2)
30 ON ERROR GOTO 60
40 PRINT FNF(2)
50 END
60 PRINT "no FNF: error";ERR:RESUME 50
