// The agent serves VALUE; UPDATE tells it a new value is there.
get entrada
store this[VALUE]
load 1
store this[UPDATE]
ret
