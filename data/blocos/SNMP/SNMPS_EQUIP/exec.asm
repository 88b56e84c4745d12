// The time since the controller started, in hundredths of a second, as an SNMP agent counts it.
.import label lib_relogio_ms
call lib_relogio_ms
load 10
div
store this[UPTIME]
ret
