// Controller-side entry of the module "mqtt". The module's work is done by the controller's
// firmware, which finds the module table (when the module has one) by its exported label; the
// program only calls this entry from its start-up, so it hands control straight back.
.export label __module_mqtt_init
__module_mqtt_init:
    ret
