// A point is valid once an expansion and a channel were chosen on the block's page; a forced
// point keeps the validity the debugger wrote.
load this[forcado]
jump true fim
get EXPANSAO
load 0
test gte
get IO
load 0
test gte
and
store this[valido]
fim:
ret
