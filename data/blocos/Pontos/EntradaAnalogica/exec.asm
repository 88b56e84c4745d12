.include "dravik.inc"

// A forced point keeps what the debugger wrote.
load this[forcado]
jump true fim
get INPUT
trap TRAP_LER_AI
store this[valido]
store this[valor]
fim:
ret
