#pragma once

// The exports of an interface (transport) package as the program finds them by name
// ("Interfaces/<x>.so"). Every export catches its own exceptions: nothing crosses this boundary as
// one.

#include "Exporta.h"
#include "KyInterface.h"

class QWidget;

// Declared here so that a package defining an export with another signature fails to compile, and
// the program's pointer types are these declarations' own.
extern "C" {
DRAVIK_VISIVEL KyInterface* _CreateInterface();
DRAVIK_VISIVEL void _DestroyInterface(KyInterface* transporte);
// The dialog exports show a modal form and answer true when it was confirmed; a block of the
// wrong size, or a host without a widget application, answers false and shows nothing.
DRAVIK_VISIVEL bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho);
DRAVIK_VISIVEL bool _ShowAddressDialog(QWidget* dono, unsigned* endereco);
DRAVIK_VISIVEL const char* _GetInterfaceVersion();
DRAVIK_VISIVEL const char* _GetInterfaceDescription();
// A new block from the C heap (release with free()); *tamanho receives its size.
DRAVIK_VISIVEL void* _GetDefaultConfigs(int* tamanho);
// Text in a static buffer of the package that the next call overwrites.
DRAVIK_VISIVEL const char* _FormatAddress(unsigned endereco);
}

using FnCreateInterface = decltype(&_CreateInterface);
using FnDestroyInterface = decltype(&_DestroyInterface);
using FnShowConfigDialog = decltype(&_ShowConfigDialog);
using FnShowAddressDialog = decltype(&_ShowAddressDialog);
using FnGetInterfaceVersion = decltype(&_GetInterfaceVersion);
using FnGetInterfaceDescription = decltype(&_GetInterfaceDescription);
using FnGetDefaultConfigs = decltype(&_GetDefaultConfigs);
using FnFormatAddress = decltype(&_FormatAddress);

namespace contrato_interface {

// The export names, as the program looks them up.
inline constexpr const char* kCreateInterface = "_CreateInterface";
inline constexpr const char* kDestroyInterface = "_DestroyInterface";
inline constexpr const char* kShowConfigDialog = "_ShowConfigDialog";
inline constexpr const char* kShowAddressDialog = "_ShowAddressDialog";
inline constexpr const char* kGetInterfaceVersion = "_GetInterfaceVersion";
inline constexpr const char* kGetInterfaceDescription = "_GetInterfaceDescription";
inline constexpr const char* kGetDefaultConfigs = "_GetDefaultConfigs";
inline constexpr const char* kFormatAddress = "_FormatAddress";

} // namespace contrato_interface
