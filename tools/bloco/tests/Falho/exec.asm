get a
naoexiste 3
store this[s]
ret
