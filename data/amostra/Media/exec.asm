// media += alfa * (x - media); the first cycle takes x as it is
load this[iniciada]
jump true filtra
get x
store this[media]
load 1
store this[iniciada]
ret
filtra:
get x
load this[media]
subf
get alfa
mulf
load this[media]
addf
store this[media]
ret
