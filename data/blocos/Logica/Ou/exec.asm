// s = a OR b, kept as 0 or 1
get a
tobool
get b
tobool
or
store this[s]
ret
