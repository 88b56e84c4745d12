// s turns on at or above liga, off at or below desliga, and keeps its value in between
get x
get liga
testf gte
jump false abaixo
load 1
store this[s]
ret
abaixo:
get x
get desliga
testf lte
jump false fim
load 0
store this[s]
fim:
ret
