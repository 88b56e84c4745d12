.include "dravik.inc"

get OUTPUT
get valor
trap TRAP_ESCREVER_AO
ret
