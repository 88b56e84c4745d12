get entrada
store this[VALUE]
ret
