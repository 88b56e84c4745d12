// The module writes TEMP, RH, CO2, DEW, ERROR at any moment; the diagram reads the copy of this cycle.
load this[TEMP]
store this[temp_atual]
load this[RH]
store this[rh_atual]
load this[CO2]
store this[co2_atual]
load this[DEW]
store this[dew_atual]
load this[ERROR]
store this[error_atual]
ret
