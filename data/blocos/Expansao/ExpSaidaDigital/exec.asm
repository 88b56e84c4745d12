get entrada
tobool
store this[valor]
ret
