.include "dravik.inc"

load this[forcado]
jump true fim
get INPUT
trap TRAP_LER_PULSOS
store this[contagem]
fim:
ret
