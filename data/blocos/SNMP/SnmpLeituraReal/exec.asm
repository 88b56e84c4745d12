// The module writes VALUE, ERROR at any moment; the diagram reads the copy of this cycle.
load this[VALUE]
store this[value_atual]
load this[ERROR]
store this[error_atual]
ret
