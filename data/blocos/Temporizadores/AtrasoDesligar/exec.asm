// s turns on with e and turns off tempo milliseconds after e went false
.import label lib_relogio_ms
get e
jump false inativo
load 1
store this[s]
call lib_relogio_ms
store this[inicio]
ret
inativo:
load this[s]
jump false fim
call lib_relogio_ms
load this[inicio]
sub
get tempo
test lt
store this[s]
fim:
ret
