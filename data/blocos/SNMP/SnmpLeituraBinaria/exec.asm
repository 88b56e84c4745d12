// The module writes VALUE, ERROR at any moment; the diagram reads the copy of this cycle.
load this[VALUE]
store this[valor]
load this[ERROR]
store this[erro]
ret
