// Controller side of the test module "tsex": its cycle entry hands control straight back.
.export label __module_tsex_exec
__module_tsex_exec:
    ret
