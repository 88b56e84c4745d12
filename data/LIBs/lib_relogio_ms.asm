// The controller's clock in milliseconds, for blocks that measure time. Linked from "LIBs" when a
// program imports the label.
.include "dravik.inc"
.export label lib_relogio_ms
lib_relogio_ms:
    trap TRAP_RELOGIO_MS
    ret
