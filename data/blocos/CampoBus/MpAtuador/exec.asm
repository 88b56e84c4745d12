// INT_SP is the position asked of the actuator, in percent, kept between 0 and 100.
get setpoint
load 0.0
testf lt
jump false acima
load 0.0
store this[INT_SP]
ret
acima:
get setpoint
load 100.0
testf gt
jump false dentro
load 100.0
store this[INT_SP]
ret
dentro:
get setpoint
store this[INT_SP]
ret
