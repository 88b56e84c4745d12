get entrada
tobool
store this[VALUE]
ret
