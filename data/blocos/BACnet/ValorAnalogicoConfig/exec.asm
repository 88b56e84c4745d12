// The module writes VALUE at any moment; the diagram reads the copy of this cycle, or what the
// debugger forced into it.
load this[forcado]
jump true fim
load this[VALUE]
store this[saida]
fim:
ret
