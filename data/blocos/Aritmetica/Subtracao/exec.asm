get a
get b
subf
store this[s]
ret
