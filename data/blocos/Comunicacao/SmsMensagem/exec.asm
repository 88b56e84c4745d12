// ENVIAR asks the module for one send on each rising edge of disparo; the module clears it.
get disparo
jump false guarda
load this[anterior]
jump true guarda
load 1
store this[ENVIAR]
guarda:
get disparo
tobool
store this[anterior]
ret
