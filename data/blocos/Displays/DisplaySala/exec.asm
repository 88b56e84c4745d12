// The unit shows INT_VAR1: the room temperature measured by the controller.
get temperatura
store this[INT_VAR1]
ret
