get a
get b
testf lt
store this[s]
ret
