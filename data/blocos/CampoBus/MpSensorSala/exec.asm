// The module writes TEMP, RH, CO2, DEW, ERROR at any moment; the diagram reads the copy of this cycle.
load this[TEMP]
store this[temperatura]
load this[RH]
store this[umidade]
load this[CO2]
store this[nivel_co2]
load this[DEW]
store this[orvalho]
load this[ERROR]
store this[erro]
ret
