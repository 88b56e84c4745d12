get comando
tobool
store this[INT_CMD]
get teste
tobool
store this[INT_TEST]
ret
