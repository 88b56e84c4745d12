/*
 * Turns a record class into the C-style functions of a package: the macro defines the exported
 * names, and those that work on blocks forward to the templates here. Each template checks the
 * version first, then pointers and sizes, and only then builds a record filled with defaults,
 * which is the common form between block layouts. Defaults go from record to block, a version
 * change goes from block to record to block, and editing hands block and record to the dialog. The
 * record class must also offer a static Dialogo(), since the edit export uses it.
 */
#pragma once

// The contract every equipment package exports, written once. A package defines its record
// class (`<Model>_Configs`, deriving from `equip::Registro`, with a static `Tabela()` and a
// constructor taking the default passwords) and expands DRAVIK_EXPORTS_EQUIPAMENTO with it.
//
// Exports that take a block also take its size: 2 when it is not the version's block size.
// Nothing leaves a package as an exception; an internal failure answers kFalhaInterna (0 from
// _GetEquipVersion, an empty text from _GetModuleVersion) with every output untouched.

#include <cstdint>
#include <type_traits>

#include "BlocoConfig.h"
#include "ContratoEquipamento.h"
#include "EditarConfigs.h"

namespace equip::exportacao {

// The model arrives already evaluated, so an exception from Tabela() would arise in the caller,
// outside this noexcept function; that is why the macro wraps this call in its own try. On either
// error *tamanho is not written.
inline int ConfigSize(const Modelo& m, unsigned int versao, int* tamanho) noexcept {
    if (!m.Suporta(versao))
        return kVersaoNaoSuportada;
    // The version is judged first, so an unsupported version with a null pointer answers
    // kVersaoNaoSuportada.
    if (tamanho == nullptr)
        return kTamanhoInvalido;
    *tamanho = static_cast<int>(TamanhoDoBloco(m, versao));
    return kOk;
}

// Fills the caller's block with the factory configuration of the given version. The size must
// match exactly; a larger buffer is refused just like a smaller one.
template <class Configs> int GetDefaults(int versao, std::uint8_t* bloco, int tamanho) noexcept {
    // The function is noexcept, so an exception that got past this try would end the process
    // through std::terminate.
    try {
        const Modelo& m = Configs::Tabela();
        if (!m.Suporta(versao))
            return kVersaoNaoSuportada;
        // The sign is tested before the cast, because a negative int converted to std::size_t
        // becomes a huge positive value. TamanhoDoBloco is reached only for a version that passed
        // Suporta.
        if (bloco == nullptr || tamanho < 0 || static_cast<std::size_t>(tamanho) != TamanhoDoBloco(m, versao))
            return kTamanhoInvalido;
        // DoPacote looks for the password file again on each call, so an edit to that file takes
        // effect at the next call without reloading the package.
        const Configs registro(SenhasPadrao::DoPacote());
        return EscreverBloco(m, versao, registro, bloco, static_cast<std::size_t>(tamanho));
    } catch (...) {
        return kFalhaInterna;
    }
}

// Converts a block by reading it into a record with the old layout and writing that record with
// the new one. No direct old-to-new mapping is needed, and nothing here requires versaoNova to be
// the higher number, so the same path serves both directions.
template <class Configs>
int ChangeVersion(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo, int versaoNova,
                  std::uint8_t* blocoNovo, int tamanhoNovo) noexcept {
    try {
        const Modelo& m = Configs::Tabela();
        if (!m.Suporta(versaoAntiga) || !m.Suporta(versaoNova))
            return kVersaoNaoSuportada;
        // The same test serves both blocks, each against the size of its own version: the old size
        // may be right for versaoAntiga and still wrong for versaoNova.
        const auto confere = [&](const std::uint8_t* p, int t, int v) {
            return p != nullptr && t >= 0 && static_cast<std::size_t>(t) == TamanhoDoBloco(m, v);
        };
        // Both blocks are checked before either is used, so a bad destination is reported without
        // reading the source or showing a CRC warning.
        if (!confere(blocoAntigo, tamanhoAntigo, versaoAntiga) ||
            !confere(blocoNovo, tamanhoNovo, versaoNova))
            return kTamanhoInvalido;
        // The record starts with the defaults and the installation's passwords, so a setting that
        // the read does not fill reaches the new block with its default value.
        Configs registro(SenhasPadrao::DoPacote());
        const Resultado lido =
            LerBloco(m, versaoAntiga, blocoAntigo, static_cast<std::size_t>(tamanhoAntigo), registro);
        // The warning does not change the outcome: kErroCrc then leaves through the next test, and
        // blocoNovo is not written.
        if (lido == kErroCrc)
            dialogo::AvisarErroCrc(m);
        if (lido != kOk)
            return lido;
        // Reached only after a read that gave kOk, so the new block is not built from a record
        // left by a failed read.
        return EscreverBloco(m, versaoNova, registro, blocoNovo, static_cast<std::size_t>(tamanhoNovo));
    } catch (...) {
        return kFalhaInterna;
    }
}

// The dialog opens only on a block it can stand for: a version the package knows, of that
// version's size. Anything else answers false with the block untouched.
template <class Configs>
bool EditConfigs(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho) noexcept {
    // With only a bool to return, a refused argument and an exception both look like false to the
    // caller.
    try {
        const Modelo& m = Configs::Tabela();
        if (!m.Suporta(versao) || bloco == nullptr || tamanho < 0 ||
            static_cast<std::size_t>(tamanho) != TamanhoDoBloco(m, versao))
            return false;
        // This record supplies the model and starting values for the dialog; the block itself is
        // passed along separately and has not been read at this point.
        Configs registro(SenhasPadrao::DoPacote());
        return dialogo::Editar(dono, versao, bloco, static_cast<std::size_t>(tamanho), registro,
                               Configs::Dialogo());
    } catch (...) {
        return false;
    }
}

} // namespace equip::exportacao

#include "Exporta.h"

// The six exports of an equipment package.
#define DRAVIK_EXPORTS_EQUIPAMENTO(Configs)                                                                  \
    DRAVIK_EXPORTA const char* _GetModuleVersion() {                                                         \
        try {                                                                                                \
            return Configs::Tabela().versaoPacote;                                                           \
        } catch (...) {                                                                                      \
            return "";                                                                                       \
        }                                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA int _GetEquipVersion() {                                                                  \
        try {                                                                                                \
            return Configs::Tabela().VersaoMaisNova();                                                       \
        } catch (...) {                                                                                      \
            return 0;                                                                                        \
        }                                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA int _ConfigSize(unsigned int versao, int* tamanho) {                                      \
        try {                                                                                                \
            return ::equip::exportacao::ConfigSize(Configs::Tabela(), versao, tamanho);                      \
        } catch (...) {                                                                                      \
            return ::equip::kFalhaInterna;                                                                   \
        }                                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA int _GetDefaults(int versao, std::uint8_t* bloco, int tamanho) {                          \
        return ::equip::exportacao::GetDefaults<Configs>(versao, bloco, tamanho);                            \
    }                                                                                                        \
    DRAVIK_EXPORTA bool _EditConfigs(QWidget* dono, int versao, std::uint8_t* bloco, int tamanho) {          \
        return ::equip::exportacao::EditConfigs<Configs>(dono, versao, bloco, tamanho);                      \
    }                                                                                                        \
    DRAVIK_EXPORTA int _ChangeVersion(int versaoAntiga, const std::uint8_t* blocoAntigo, int tamanhoAntigo,  \
                                      int versaoNova, std::uint8_t* blocoNovo, int tamanhoNovo) {            \
        return ::equip::exportacao::ChangeVersion<Configs>(versaoAntiga, blocoAntigo, tamanhoAntigo,         \
                                                           versaoNova, blocoNovo, tamanhoNovo);              \
    }

