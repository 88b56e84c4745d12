// The array holds N elements of four bytes.
get N
store this[QUANTIDADE]
ret
