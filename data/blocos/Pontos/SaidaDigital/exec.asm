.include "dravik.inc"

get OUTPUT
get valor
tobool
trap TRAP_ESCREVER_BO
ret
