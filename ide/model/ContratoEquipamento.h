#pragma once

#include <cstdint>

class QWidget;

// The exports of an equipment package ("Equipamentos/<Model>.so"). Every export that takes a
// configuration block also takes its size; a size that does not match the version answers 2.
extern "C" {
using FnGetEquipVersion = int (*)();
using FnConfigSize = int (*)(int versao, int* tamanho);
using FnGetDefaults = int (*)(int versao, std::uint8_t* bloco, int tamanho);
using FnEditConfigs = bool (*)(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho);
using FnChangeVersion = int (*)(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo,
                                int versaoNova, std::uint8_t* blocoNovo, int tamanhoNovo);
}
