// The manager sends VALUE to the agent.
get entrada
store this[INT_VALUE]
ret
