// The agent serves VALUE; UPDATE tells it a new value is there. A forced VALUE stays.
load this[forcado]
jump true fim
get entrada
store this[VALUE]
load 1
store this[UPDATE]
fim:
ret
