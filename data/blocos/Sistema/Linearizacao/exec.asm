// The module writes OUT at any moment; the diagram reads the copy of this cycle.
load this[OUT]
store this[saida]
ret
