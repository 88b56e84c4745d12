// The manager sends VALUE to the agent.
get entrada
tobool
store this[INT_VALUE]
ret
