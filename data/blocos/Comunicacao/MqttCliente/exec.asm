// The module writes CONECTADO at any moment; the diagram reads the copy of this cycle.
load this[CONECTADO]
store this[saida]
ret
