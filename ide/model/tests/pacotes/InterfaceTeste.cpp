// An interface package of the tests: loadable, nothing more.
extern "C" __attribute__((visibility("default"))) const char* _GetInterfaceVersion() {
    return "0.1";
}
