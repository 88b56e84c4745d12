// a division by zero keeps the last quotient and raises erro
get b
load 0.0
testf eq
jump true porzero
get a
get b
divf
store this[s]
load 0
store this[erro]
ret
porzero:
load 1
store this[erro]
ret
