// saida = kp * erro + integral, with integral += ki * erro * dt; both held within the limits.
// dt is the time since the last cycle, in seconds.
.import label lib_relogio_ms
call lib_relogio_ms
dup
load this[ultimo]
sub
tofloat
load 1000.0
divf
store this[dt]
store this[ultimo]
get sp
get pv
subf
store this[erro]
get habilitar
jump true calcula
// disabled: start again from nothing
load 0.0
store this[integral]
load 0.0
store this[saida]
ret
calcula:
load this[integral]
load this[erro]
get ki
mulf
load this[dt]
mulf
addf
dup
get saidaMax
testf gt
jump false imax
drop
get saidaMax
imax:
dup
get saidaMin
testf lt
jump false imin
drop
get saidaMin
imin:
store this[integral]
load this[erro]
get kp
mulf
load this[integral]
addf
dup
get saidaMax
testf gt
jump false smax
drop
get saidaMax
smax:
dup
get saidaMin
testf lt
jump false smin
drop
get saidaMin
smin:
store this[saida]
ret
