#pragma once

// The exports of a package that run as its start code: what the program calls of a package as it
// starts (the module list's _ModuleInfo; a controller model's version, block size and defaults when a
// project of it opens; a transport's default block and address text) and the version texts of the
// About box. The probe runs each of them, in this order, before the program trusts a package; the
// program calls each under the package's mark, so that a start that ends in one is known at the next.
// One list, read by both. No Qt.

#include <string_view>

namespace exports_partida {

inline constexpr const char* kNomes[] = {
    "_ModuleInfo",         "_GetModuleVersion", "_GetInterfaceVersion", "_GetInterfaceDescription",
    "_GetCompilerVersion", "_GetLinkerVersion", "_GetDefaultConfigs",   "_FormatAddress",
    "_GetEquipVersion",    "_ConfigSize",       "_GetDefaults",
};

constexpr bool EhDePartida(std::string_view nome) {
    for (const char* n : kNomes)
        if (nome == n)
            return true;
    return false;
}

} // namespace exports_partida
