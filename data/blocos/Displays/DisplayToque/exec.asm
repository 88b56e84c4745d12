// The first display variable is the room temperature; the unit's own sensor comes back in TEMPERATURE.
get temperatura
store this[INT_VAR1]
ret
