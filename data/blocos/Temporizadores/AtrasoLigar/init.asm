call lib_relogio_ms
store this[inicio]
ret
