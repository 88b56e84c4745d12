// s = a AND b, kept as 0 or 1
get a
tobool
get b
tobool
and
store this[s]
ret
