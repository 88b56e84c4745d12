// INT_SP is the position asked of the actuator, in percent.
get setpoint
toint
store this[INT_SP]
ret
