get a
get b
mulf
store this[s]
ret
