// s follows e after e has stayed true for tempo milliseconds; e false resets at once
.import label lib_relogio_ms
get e
jump true ativo
load 0
store this[s]
call lib_relogio_ms
store this[inicio]
ret
ativo:
load this[s]
jump true fim
call lib_relogio_ms
load this[inicio]
sub
get tempo
test gte
store this[s]
fim:
ret
