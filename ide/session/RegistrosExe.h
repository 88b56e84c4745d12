#pragma once

// The records of the executable image as the session keeps them. Names are the image's 8-bit
// texts, held as QString.

#include <array>
#include <cstdint>

#include <QString>

struct HeaderExe {
    std::array<std::uint8_t, 3> versao{};
    std::uint8_t numSecoes = 0;
    std::array<std::uint8_t, 3> reservado{};
    std::uint32_t equipamento = 0;
};

struct HeaderSecao {
    QString nome;
    std::uint32_t offset = 0;
    std::uint32_t tamanho = 0;
    std::uint32_t terceira = 0; // "dmem": the linked data memory size
    std::uint32_t registros = 0;
};

struct TabelaVetores {
    std::uint16_t crc = 0; // bytes 0-1
    std::uint8_t byte2 = 0;
    std::uint8_t byte3 = 0;
    std::array<std::uint32_t, 7> palavras{}; // bytes 4-31; palavras[4] is the program length L
    std::uint32_t TamanhoPrograma() const { return palavras[4]; }
};

struct DebugVarExe {
    QString nome;
    std::uint32_t endereco = 0;
    std::uint8_t tipo = 0;
    std::uint32_t tamanhoArray = 0;
};

struct DebugAttrVarExe {
    QString nome;
    std::uint32_t valor = 0;
    std::uint8_t byte = 0;
};

struct DebugParamExe {
    QString nome;
    std::uint32_t valor = 0;
};

struct DebugLabelExe {
    QString nome;
    std::uint32_t endereco = 0; // PMEM address (the image's value + 32)
};
