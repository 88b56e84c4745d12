get a
get b
addf
store this[s]
ret
