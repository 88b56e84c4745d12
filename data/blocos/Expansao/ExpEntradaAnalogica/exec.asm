// A point is valid once an expansion and a channel were chosen on the block's page.
get EXPANSAO
load 0
test gte
get IO
load 0
test gte
and
store this[valido]
ret
