#pragma once

// The tables that describe one controller model's configuration block: the settings of its record
// with their defaults, and per block layout where each setting lies and how it is encoded. The
// engine reads and writes every model through these tables; a model is data, not code.

#include <cstdint>
#include <span>
#include <string_view>

namespace equip {

// How a setting is kept in the record.
enum class TipoCampo : std::uint8_t {
    Inteiro, // unsigned integer: bytes, codes, flags, bools, dates, 16- and 32-bit numbers
    Real,    // single-precision float
    Texto,   // Unicode text (UTF-8 in memory)
};

// Default passwords come from the settings file beside the packages, not from the tables.
enum class Senha : std::uint8_t { Nenhuma, Web, Display, Sms };

// How a setting is encoded in the block.
enum class Codificacao : std::uint8_t {
    Byte,  // the value
    Code,  // an enumeration value; read back whatever it is
    Bool,  // 0 or 1; any non-zero byte reads as 1
    Flags, // a bit set
    U16,   // little-endian
    U32,   // little-endian
    F32,   // IEEE 754 single, little-endian
    Date,  // uint16 little-endian, month << 8 | day
    Texto, // Windows-1252, at most N bytes, zero-padded, no terminator when exactly N
};

struct DefCampo {
    std::string_view nome;
    TipoCampo tipo;
    std::uint16_t quantidade = 1;
    std::uint32_t padrao = 0;                    // Inteiro
    float padraoReal = 0.0f;                     // Real
    std::string_view padraoTexto = {};           // Texto
    std::span<const std::uint32_t> padroes = {}; // Inteiro, one default per element
    Senha senha = Senha::Nenhuma;
};

// One run of consecutive elements of a setting in one layout.
struct ItemLayout {
    std::string_view campo;
    Codificacao cod;
    std::uint16_t offset;
    std::uint16_t quantidade = 1; // elements
    std::uint16_t primeiro = 0;   // first element of the setting (0-based)
    std::uint16_t passo = 0;      // distance between elements; 0 means the encoding's width
    std::uint16_t largura = 0;    // N of a text
};

// A value a layout's reader puts into a setting that the layout does not hold.
struct FixoNaLeitura {
    std::string_view campo;
    std::uint32_t valor;
};

struct Layout {
    std::string_view nome;
    std::uint16_t tamanho;
    std::uint16_t posCrc;
    std::span<const ItemLayout> itens;
    std::span<const FixoNaLeitura> fixos = {};
};

struct Modelo {
    std::string_view nome;
    const char* versaoPacote; // static text handed out by _GetModuleVersion
    std::span<const DefCampo> campos;
    std::span<const Layout> layouts;
    std::span<const std::uint8_t> layoutDaVersao; // element v-1: the layout of version v
    std::string_view mensagemErroCrc = {};        // text a model shows when a block fails its CRC check

    int VersaoMaisNova() const { return static_cast<int>(layoutDaVersao.size()); }
    bool Suporta(long long versao) const { return versao >= 1 && versao <= VersaoMaisNova(); }
    const Layout& LayoutDaVersao(int versao) const { return layouts[layoutDaVersao[versao - 1]]; }
};

constexpr std::uint16_t LarguraElemento(Codificacao cod, std::uint16_t largura) {
    switch (cod) {
    case Codificacao::Byte:
    case Codificacao::Code:
    case Codificacao::Bool:
    case Codificacao::Flags:
        return 1;
    case Codificacao::U16:
    case Codificacao::Date:
        return 2;
    case Codificacao::U32:
    case Codificacao::F32:
        return 4;
    case Codificacao::Texto:
        return largura;
    }
    return 0;
}

constexpr std::uint16_t Passo(const ItemLayout& it) {
    return it.passo ? it.passo : LarguraElemento(it.cod, it.largura);
}

// Shorthands the model tables are written with: (setting, offset[, count[, first element[, step]]]).
namespace tab {

constexpr ItemLayout Item(Codificacao c, std::string_view campo, std::uint16_t off, std::uint16_t qtd,
                          std::uint16_t primeiro, std::uint16_t passo) {
    return ItemLayout{campo, c, off, qtd, primeiro, passo, 0};
}
constexpr ItemLayout Byte(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                          std::uint16_t s = 0) {
    return Item(Codificacao::Byte, c, o, q, p, s);
}
constexpr ItemLayout Code(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                          std::uint16_t s = 0) {
    return Item(Codificacao::Code, c, o, q, p, s);
}
constexpr ItemLayout Bool(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                          std::uint16_t s = 0) {
    return Item(Codificacao::Bool, c, o, q, p, s);
}
constexpr ItemLayout Flags(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                           std::uint16_t s = 0) {
    return Item(Codificacao::Flags, c, o, q, p, s);
}
constexpr ItemLayout U16(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                         std::uint16_t s = 0) {
    return Item(Codificacao::U16, c, o, q, p, s);
}
constexpr ItemLayout U32(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                         std::uint16_t s = 0) {
    return Item(Codificacao::U32, c, o, q, p, s);
}
constexpr ItemLayout F32(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                         std::uint16_t s = 0) {
    return Item(Codificacao::F32, c, o, q, p, s);
}
constexpr ItemLayout Date(std::string_view c, std::uint16_t o, std::uint16_t q = 1, std::uint16_t p = 0,
                          std::uint16_t s = 0) {
    return Item(Codificacao::Date, c, o, q, p, s);
}
constexpr ItemLayout Texto(std::string_view c, std::uint16_t o, std::uint16_t n) {
    return ItemLayout{c, Codificacao::Texto, o, 1, 0, 0, n};
}

constexpr DefCampo Inteiro(std::string_view nome, std::uint16_t qtd, std::uint32_t padrao) {
    return DefCampo{nome, TipoCampo::Inteiro, qtd, padrao};
}
constexpr DefCampo Inteiros(std::string_view nome, std::span<const std::uint32_t> padroes) {
    return DefCampo{nome,   TipoCampo::Inteiro, static_cast<std::uint16_t>(padroes.size()), 0, 0.0f, {},
                    padroes};
}
constexpr DefCampo Real(std::string_view nome, std::uint16_t qtd, float padrao) {
    return DefCampo{nome, TipoCampo::Real, qtd, 0, padrao};
}
constexpr DefCampo Texto(std::string_view nome, std::string_view padrao) {
    return DefCampo{nome, TipoCampo::Texto, 1, 0, 0.0f, padrao};
}
constexpr DefCampo SenhaTexto(std::string_view nome, Senha s) {
    return DefCampo{nome, TipoCampo::Texto, 1, 0, 0.0f, {}, {}, s};
}
constexpr DefCampo SenhaNumero(std::string_view nome, Senha s) {
    return DefCampo{nome, TipoCampo::Inteiro, 1, 0, 0.0f, {}, {}, s};
}

// Notification-class priorities to-offnormal, to-normal, to-fault: the same in every model.
inline constexpr std::uint32_t kPrioridadesNotificacao[3] = {90, 100, 170};

} // namespace tab

} // namespace equip
