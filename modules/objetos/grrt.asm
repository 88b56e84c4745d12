// Controller-side entry of the module "grrt". The module's work is done by the controller's
// firmware, which finds the module table (when the module has one) by its exported label; the
// program only calls this entry from its main loop, so it hands control straight back.
.export label __module_grrt_exec
__module_grrt_exec:
    ret
