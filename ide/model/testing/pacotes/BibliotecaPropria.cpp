// A library a test package brings of its own, beside it in "lib": whole, or one whose initialiser
// dies (BIBLIOTECA_MORRE), under the same name.
#include <csignal>

namespace {

const bool iniciada = [] {
#if defined(BIBLIOTECA_MORRE)
    std::raise(SIGSEGV);
#endif
    return true;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) const char* dravik_teste_biblioteca_propria() {
    return iniciada ? "1.0-propria" : "";
}
