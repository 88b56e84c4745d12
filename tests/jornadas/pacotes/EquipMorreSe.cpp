// The Vesna equipment package, whole, but for the calls the program makes of it when a project of the
// model opens: each dies while a file named after it lies beside the package ("<package>._ConfigSize",
// "<package>._GetDefaults", "<package>._GetEquipVersion"). Whatever makes it die lies outside what a
// kept verdict on it rests on.
#include "ExportsEquipamento.h"
#include "MorrerSe.h"
#include "Vesna_Configs.h"

namespace {

using Configs = vesna::Vesna_Configs;

} // namespace

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return Configs::Tabela().versaoPacote;
}

DRAVIK_EXPORTA int _GetEquipVersion() {
    pacote_teste::MorrerSe("_GetEquipVersion");
    return Configs::Tabela().VersaoMaisNova();
}

DRAVIK_EXPORTA int _ConfigSize(unsigned int versao, int* tamanho) {
    pacote_teste::MorrerSe("_ConfigSize");
    return ::equip::exportacao::ConfigSize(Configs::Tabela(), versao, tamanho);
}

DRAVIK_EXPORTA int _GetDefaults(int versao, std::uint8_t* bloco, int tamanho) {
    pacote_teste::MorrerSe("_GetDefaults");
    return ::equip::exportacao::GetDefaults<Configs>(versao, bloco, tamanho);
}

DRAVIK_EXPORTA bool _EditConfigs(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho) {
    return ::equip::exportacao::EditConfigs<Configs>(dono, versao, bloco, tamanho);
}

DRAVIK_EXPORTA int _ChangeVersion(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo,
                                  int versaoNova, std::uint8_t* blocoNovo, int tamanhoNovo) {
    return ::equip::exportacao::ChangeVersion<Configs>(versaoAntiga, blocoAntigo, tamanhoAntigo, versaoNova,
                                                       blocoNovo, tamanhoNovo);
}
