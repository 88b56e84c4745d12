// Controller side of the test module "tstm": both entries hand control straight back.
.export label __module_tstm_init
.export label __module_tstm_exec
__module_tstm_init:
    ret
__module_tstm_exec:
    ret
