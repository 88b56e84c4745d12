// The module reads VALOR: it follows the input.
get entrada
store this[VALOR]
ret
