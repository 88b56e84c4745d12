// |a - b| <= tolerancia
get a
get b
subf
dup
load 0.0
testf lt
jump false positivo
negf
positivo:
get tolerancia
testf lte
store this[s]
ret
