// s = a XOR b, kept as 0 or 1
get a
tobool
get b
tobool
xor
store this[s]
ret
