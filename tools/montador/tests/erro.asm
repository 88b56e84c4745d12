// Not an instruction: the tool must fail and leave no object.
.export label x
x:
    nao_existe 1
