load 0
store this[iniciada]
ret
