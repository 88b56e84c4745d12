#pragma once

// The exports of an equipment package as the program finds them by name ("Equipamentos/<x>.so").
// Every export that takes a configuration block also takes its size.
// Results: 0 success, 1 version not supported, 2 block size does not match the version (or a null
// pointer), 3 the old block fails its CRC check; any other value is a failure inside the package.

#include <cstdint>

#include "Exporta.h"

class QWidget;

// Declared here so that a package defining an export with another signature fails to compile, and
// the program's pointer types are these declarations' own.
extern "C" {
DRAVIK_VISIVEL const char* _GetModuleVersion();
DRAVIK_VISIVEL int _GetEquipVersion(); // newest version
DRAVIK_VISIVEL int _ConfigSize(unsigned int versao, int* tamanho);
DRAVIK_VISIVEL int _GetDefaults(int versao, std::uint8_t* bloco, int tamanho);
DRAVIK_VISIVEL bool _EditConfigs(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho);
DRAVIK_VISIVEL int _ChangeVersion(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo,
                                  int versaoNova, std::uint8_t* blocoNovo, int tamanhoNovo);
}

using FnGetModuleVersion = decltype(&_GetModuleVersion);
using FnGetEquipVersion = decltype(&_GetEquipVersion);
using FnConfigSize = decltype(&_ConfigSize);
using FnGetDefaults = decltype(&_GetDefaults);
using FnEditConfigs = decltype(&_EditConfigs);
using FnChangeVersion = decltype(&_ChangeVersion);

namespace contrato_equip {

// The export names, as the program looks them up.
inline constexpr const char* kGetModuleVersion = "_GetModuleVersion";
inline constexpr const char* kGetEquipVersion = "_GetEquipVersion";
inline constexpr const char* kConfigSize = "_ConfigSize";
inline constexpr const char* kGetDefaults = "_GetDefaults";
inline constexpr const char* kEditConfigs = "_EditConfigs";
inline constexpr const char* kChangeVersion = "_ChangeVersion";

// What _ConfigSize, _GetDefaults and _ChangeVersion answer.
enum Resultado : int {
    kOk = 0,
    kVersaoNaoSuportada = 1,
    kTamanhoInvalido = 2, // the block size does not match the version, or a null pointer
    kErroCrc = 3,         // the old block fails its CRC check
    kFalhaInterna = -1,   // an error inside the package; any code but these is a failure too
};

} // namespace contrato_equip
