// The controller's TEV module reads SETP.
get setpoint
store this[SETP]
ret
