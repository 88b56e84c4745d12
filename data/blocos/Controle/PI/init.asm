call lib_relogio_ms
store this[ultimo]
load 0.0
store this[integral]
ret
