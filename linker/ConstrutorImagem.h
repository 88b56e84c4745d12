#pragma once

// The executable image "KyEXE" built from what a link produced: bytes and records in, image
// bytes out. No file, no message list: a step that fails answers the number of its message and
// no image.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FluxoBytes.h"
#include "ObjetoKy.h"

namespace kylinker {

class ConstrutorImagem {
public:
    static constexpr std::uint32_t kNenhum = 0xFFFFFFFF;

    struct RegistroDebug {
        const DebugKy* origem = nullptr; // name, type and array size as the object gives them
        std::uint32_t endereco = 0;      // absolute DMEM or PMEM address
    };

    struct Entrada {
        std::uint32_t equipamento = 0; // equipment id
        fluxo::Bytes codigo;           // the linked program memory from address 0, without the MD5
        std::uint32_t dmem = 0;        // the linked data memory size
        std::uint32_t entrada = kNenhum, tabelaConfig = kNenhum, tabelaAcumul = kNenhum;
        std::int32_t versaoConfig = 0;
        fluxo::Bytes config;
        std::map<std::u16string, std::uint8_t> modulos; // in code-unit order
        std::vector<RegistroDebug> debugV, debugAV, debugAP, debugL;
    };

    struct Resultado {
        fluxo::Bytes imagem; // empty when a step failed
        int erro = 0;        // the failed step's message (kErroMD5 .. kErroSecoes); 0 on success
    };

    static Resultado Construir(const Entrada& entrada);
};

} // namespace kylinker
