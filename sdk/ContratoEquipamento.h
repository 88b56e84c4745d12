#pragma once

// The exports of an equipment package as the program finds them by name ("Equipamentos/<x>.so").
// Every export that takes a configuration block also takes its size.
// Results: 0 success, 1 version not supported, 2 block size does not match the version (or a null
// pointer), 3 the old block fails its CRC check; any other value is a failure inside the package.

#include <cstdint>

class QWidget;

using FnGetModuleVersion = const char* (*)();                    // "_GetModuleVersion"
using FnGetEquipVersion = int (*)();                             // "_GetEquipVersion": newest version
using FnConfigSize = int (*)(unsigned int versao, int* tamanho); // "_ConfigSize"
using FnGetDefaults = int (*)(int versao, std::uint8_t* bloco, int tamanho);                 // "_GetDefaults"
using FnEditConfigs = bool (*)(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho); // "_EditConfigs"
using FnChangeVersion = int (*)(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo,
                                int versaoNova, std::uint8_t* blocoNovo, int tamanhoNovo); // "_ChangeVersion"
