// counts the rising edges of pulso; zerar clears the count
get zerar
jump false conta
load 0
store this[contagem]
jump borda
conta:
get pulso
jump false borda
load this[anterior]
jump true borda
load this[contagem]
inc
store this[contagem]
borda:
get pulso
tobool
store this[anterior]
load this[contagem]
get limite
test gte
store this[atingiu]
ret
