// s = x held within minimo and maximo
get x
dup
get maximo
testf gt
jump false naoacima
drop
get maximo
naoacima:
dup
get minimo
testf lt
jump false naoabaixo
drop
get minimo
naoabaixo:
store this[s]
ret
