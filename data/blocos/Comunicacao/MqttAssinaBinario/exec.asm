// The module writes VALOR at any moment; the diagram reads the copy of this cycle.
load this[VALOR]
store this[saida]
ret
