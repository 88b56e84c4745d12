// The object starts from the initial value of the block's page.
get INIT_VALUE
store this[VALOR]
ret
