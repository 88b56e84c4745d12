// s = NOT a: true when a is zero
get a
load 0
test eq
store this[s]
ret
