// An equipment package of the tests that exports none of the configuration calls.
extern "C" __attribute__((visibility("default"))) const char* _GetModuleVersion() {
    return "0.0";
}
