.include "dravik.inc"

load this[forcado]
jump true fim
get INPUT
trap TRAP_LER_BI
store this[valor]
fim:
ret
