get entrada
store this[valor]
ret
