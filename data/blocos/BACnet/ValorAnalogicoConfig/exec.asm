// The module writes VALUE at any moment; the diagram reads the copy of this cycle.
load this[VALUE]
store this[saida]
ret
