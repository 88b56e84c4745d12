// s = saidaMin + (x - entradaMin) * (saidaMax - saidaMin) / (entradaMax - entradaMin)
get entradaMax
get entradaMin
subf
dup
load 0.0
testf eq
jump true semfaixa
get x
get entradaMin
subf
get saidaMax
get saidaMin
subf
mulf
swap
divf
get saidaMin
addf
store this[s]
ret
semfaixa:
drop
get saidaMin
store this[s]
ret
