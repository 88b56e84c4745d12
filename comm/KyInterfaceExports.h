#pragma once

// The C exports of an interface package, looked up by these names in a package of the folder
// "Interfaces". Every export catches its own exceptions: nothing crosses this boundary as one.

#include "KyInterface.h"

class QWidget;

extern "C" {
using KyCreateInterfaceFn = KyInterface* (*)();
using KyDestroyInterfaceFn = void (*)(KyInterface* transporte);
// The dialog exports show a modal form and answer true when it was confirmed; a block of the
// wrong size, or a host without a widget application, answers false and shows nothing.
using KyShowConfigDialogFn = bool (*)(QWidget* dono, void* bloco, int* tamanho);
using KyShowAddressDialogFn = bool (*)(QWidget* dono, unsigned* endereco);
using KyGetInterfaceVersionFn = const char* (*)();
using KyGetInterfaceDescriptionFn = const char* (*)();
// A new block from the C heap (release with free()); *tamanho receives its size.
using KyGetDefaultConfigsFn = void* (*)(int* tamanho);
// Text in a static buffer of the package that the next call overwrites.
using KyFormatAddressFn = const char* (*)(unsigned endereco);
}

namespace ky_exports {
inline constexpr const char* kCreateInterface = "_CreateInterface";
inline constexpr const char* kDestroyInterface = "_DestroyInterface";
inline constexpr const char* kShowConfigDialog = "_ShowConfigDialog";
inline constexpr const char* kShowAddressDialog = "_ShowAddressDialog";
inline constexpr const char* kGetInterfaceVersion = "_GetInterfaceVersion";
inline constexpr const char* kGetInterfaceDescription = "_GetInterfaceDescription";
inline constexpr const char* kGetDefaultConfigs = "_GetDefaultConfigs";
inline constexpr const char* kFormatAddress = "_FormatAddress";
} // namespace ky_exports
