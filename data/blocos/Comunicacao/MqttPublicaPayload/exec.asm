// The module reads VALOR: it follows the input.
get entrada
tobool
store this[VALOR]
ret
