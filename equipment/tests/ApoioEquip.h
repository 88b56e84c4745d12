/*
 * Gives tests two separate views of a model: its tables, looked up by name in the linked list, and
 * the bytes its loaded package produces through the exported functions. A test typically takes a
 * default block, patches it, converts it to another version and compares slices with bytes built
 * by hand. Failures in loading, defaults or conversion surface as exceptions, which end the test
 * at the cause.
 */
#pragma once

// Test support: every model's tables (ModelosEquip.h, written from the build's list), a package
// loaded by file name from the built "Equipamentos" folder (as the program loads it), and builders
// of expected bytes.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BlocoConfig.h"
#include "ContratoEquipamento.h"
#include "Crc16Arc.h"
#include "ModelosEquip.h"
#include "PacoteTeste.h"

namespace teste {

using Bytes = std::vector<std::uint8_t>;

inline const ModeloEquip& ModeloDe(std::string_view nome) {
    for (const ModeloEquip& m : kModelosEquip)
        if (m.nome == nome)
            return m;
    throw std::invalid_argument("modelo desconhecido");
}

inline const equip::Modelo& Tabela(std::string_view nome) {
    return ModeloDe(nome).tabela();
}

inline const equip::dlg::Dialogo& DialogoDe(std::string_view nome) {
    return ModeloDe(nome).dialogo();
}

inline const std::vector<std::string> kModelos = [] {
    std::vector<std::string> v;
    for (const ModeloEquip& m : kModelosEquip)
        v.emplace_back(m.nome);
    return v;
}();

inline std::string PastaEquipamentos() {
    return PastaDist() + "/Equipamentos/";
}

// One equipment package, loaded from a folder by its file name and unloaded at the end, with the
// contract's exports resolved.
class Pacote {
public:
    // The package must be loaded before any export is looked up. The resolved pointers point into
    // that package, so they must not be used after this object is gone.
    explicit Pacote(const std::string& nome, const std::string& pasta = PastaEquipamentos())
        : pacote_(pasta + nome + ".so") {
        if (!pacote_.Carregado())
            throw std::runtime_error("dlopen: " + pacote_.Erro());
        versaoModulo = Simbolo<::FnGetModuleVersion>(contrato_equip::kGetModuleVersion);
        versaoEquip = Simbolo<::FnGetEquipVersion>(contrato_equip::kGetEquipVersion);
        configSize = Simbolo<::FnConfigSize>(contrato_equip::kConfigSize);
        getDefaults = Simbolo<::FnGetDefaults>(contrato_equip::kGetDefaults);
        editConfigs = Simbolo<::FnEditConfigs>(contrato_equip::kEditConfigs);
        changeVersion = Simbolo<::FnChangeVersion>(contrato_equip::kChangeVersion);
    }

    const std::string& Caminho() const { return pacote_.Caminho(); }

    // Answers -1 when the package refuses the version, so a test can probe unsupported versions
    // without an exception.
    int Tamanho(int versao) {
        int t = -1;
        return configSize(static_cast<unsigned>(versao), &t) == contrato_equip::kOk ? t : -1;
    }

    // Needs a supported version: a size of -1 would turn into a huge unsigned count and the vector
    // would throw.
    Bytes Padrao(int versao) {
        Bytes b(static_cast<std::size_t>(Tamanho(versao)));
        if (getDefaults(versao, b.data(), static_cast<int>(b.size())) != contrato_equip::kOk)
            throw std::runtime_error("_GetDefaults falhou");
        return b;
    }

    Bytes Mudar(int de, const Bytes& antigo, int para) {
        // The target starts as 0xEE rather than zero, so a byte the conversion leaves unwritten
        // shows up in a comparison instead of passing for padding.
        Bytes novo(static_cast<std::size_t>(Tamanho(para)), 0xEE);
        const int r = changeVersion(de, antigo.data(), static_cast<int>(antigo.size()), para, novo.data(),
                                    static_cast<int>(novo.size()));
        if (r != contrato_equip::kOk)
            throw std::runtime_error("_ChangeVersion respondeu " + std::to_string(r));
        return novo;
    }

    ::FnGetModuleVersion versaoModulo;
    ::FnGetEquipVersion versaoEquip;
    ::FnConfigSize configSize;
    ::FnGetDefaults getDefaults;
    ::FnEditConfigs editConfigs;
    ::FnChangeVersion changeVersion;

private:
    template <class F> F Simbolo(const char* nome) {
        F f = pacote_.Funcao<F>(nome);
        // A missing export fails here by name, not later as a call through a null pointer.
        if (f == nullptr)
            throw std::runtime_error(std::string("sem o export ") + nome);
        return f;
    }

    PacoteTeste pacote_;
};

// Expected bytes.
inline Bytes T(std::string_view s, std::size_t n) {
    // Text longer than n is cut and shorter text is zero-padded: "walnut" in 16 gives six letters
    // and ten zeros. Bytes are copied as they are, so only ASCII matches the block's Windows-1252
    // for certain.
    Bytes b(n, 0);
    for (std::size_t i = 0; i < s.size() && i < n; ++i)
        b[i] = static_cast<std::uint8_t>(s[i]);
    return b;
}
// Low byte first, whatever the host's order: 2000 (0x07D0) gives D0 07.
inline Bytes U16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
// Goes through the bit pattern, so 1.0f (0x3F800000) gives 00 00 80 3F.
inline Bytes F32(float f) {
    return U32(std::bit_cast<std::uint32_t>(f));
}
inline Bytes Rep(std::uint8_t v, std::size_t n) {
    return Bytes(n, v);
}
inline Bytes Cat(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// A range past the end gives an empty result, so comparing it with non-empty expected bytes fails
// instead of reading outside the block.
inline Bytes Trecho(const Bytes& b, std::size_t ini, std::size_t n) {
    return ini + n <= b.size()
               ? Bytes(b.begin() + static_cast<long>(ini), b.begin() + static_cast<long>(ini + n))
               : Bytes{};
}

// Patches bytes of a block and stores its CRC again, as a controller or another tool would have.
inline void Remendar(Bytes& b, std::size_t pos, const Bytes& novos, std::size_t posCrc) {
    for (std::size_t i = 0; i < novos.size(); ++i)
        b.at(pos + i) = novos[i];
    // The CRC comes last because it must match the patched bytes; posCrc has to be that of the
    // block's own version, since its place differs between layouts.
    equip::GravarCrc(b.data(), b.size(), posCrc);
}

} // namespace teste
