// The module reads VALOR: it follows the input unless the debugger forced it.
load this[forcado]
jump true fim
get entrada
tobool
store this[VALOR]
load 1
store this[valido]
fim:
ret
