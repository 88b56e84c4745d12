// ENVIAR asks the module for one send on each rising edge of disparo and, with CFG_RTCTIME above
// 0, every CFG_RTCTIME minutes; the module clears it.
.import label lib_relogio_ms
get disparo
jump false guarda
load this[anterior]
jump true guarda
load 1
store this[ENVIAR]
guarda:
get disparo
tobool
store this[anterior]
get CFG_RTCTIME
load 0
test gt
jump false fim
call lib_relogio_ms
load this[inicio]
sub
get CFG_RTCTIME
load 60000
mul
test gte
jump false fim
load 1
store this[ENVIAR]
call lib_relogio_ms
store this[inicio]
fim:
ret
