// reset wins over set; with neither the output keeps its value
get reset
jump true desliga
get set
jump false fim
load 1
store this[q]
ret
desliga:
load 0
store this[q]
fim:
ret
