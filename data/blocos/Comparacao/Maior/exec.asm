get a
get b
testf gt
store this[s]
ret
