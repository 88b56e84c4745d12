#pragma once

// VM protocol requests and responses as pure functions: bytes in, records out, no transport.
// A request is the command byte and big-endian fields. A response is byte 0 (not examined), the
// status byte, then the payload. Every decoder answers 0, the non-zero status, or
// kParametroInvalido when the response does not hold what the command asked for; it writes its
// output only when it answers 0, and never reads past the response.

#include "KyVMTipos.h"
#include <Exporta.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kyvm {

using Bytes = std::vector<std::uint8_t>;

// ---- requests
DRAVIK_VISIVEL Bytes RequisicaoSimples(Comando cmd);
// WritePMEMBlock, WriteDMEM, WriteConfigBlock: [cmd][offset u32][length u16][data].
DRAVIK_VISIVEL Bytes RequisicaoEscrita(Comando cmd, std::uint32_t offset, const std::uint8_t* dados,
                                       std::uint16_t tamanho);
// ReadDMEM, ReadPMEM: [cmd][offset u32][length u16].
DRAVIK_VISIVEL Bytes RequisicaoLeitura(Comando cmd, std::uint32_t offset, std::uint16_t tamanho);
DRAVIK_VISIVEL Bytes RequisicaoResetVM(bool executar);
// ReadDSTACK, ReadRSTACK: [cmd][count].
DRAVIK_VISIVEL Bytes RequisicaoPilha(Comando cmd, std::uint8_t quantidade);
// SetSWBreakpoint, SetHWBreakpoint: [cmd][address u32].
DRAVIK_VISIVEL Bytes RequisicaoEndereco(Comando cmd, std::uint32_t endereco);
DRAVIK_VISIVEL Bytes RequisicaoClearSWBreakpoint(std::uint32_t endereco, std::uint8_t original);
// [21] then the low byte of the first four characters of each name (UTF-8 text); throws
// std::out_of_range for a name shorter than four characters.
DRAVIK_VISIVEL Bytes RequisicaoModulesVersions(const std::vector<std::string>& nomes);

// ---- responses
DRAVIK_VISIVEL int DecodificarStatus(const std::uint8_t* r, std::size_t n);
DRAVIK_VISIVEL int DecodificarReadID(const std::uint8_t* r, std::size_t n, KYVM_ID& id);
DRAVIK_VISIVEL int DecodificarReadSTATUS(const std::uint8_t* r, std::size_t n, KYVM_STATUS& st);
DRAVIK_VISIVEL int DecodificarReadREGS(const std::uint8_t* r, std::size_t n, KYVM_REGS& regs);
// ReadDMEM, ReadPMEM: the echoed length must equal the one asked for.
DRAVIK_VISIVEL int DecodificarLeitura(const std::uint8_t* r, std::size_t n, std::uint16_t tamanho,
                                      std::uint8_t* destino);
// ReadDSTACK, ReadRSTACK: the echoed count must equal the one asked for.
DRAVIK_VISIVEL int DecodificarPilha(const std::uint8_t* r, std::size_t n, std::uint8_t quantidade,
                                    std::uint32_t* valores);
DRAVIK_VISIVEL int DecodificarSetSWBreakpoint(const std::uint8_t* r, std::size_t n, std::uint8_t& original);
DRAVIK_VISIVEL int DecodificarModulesVersions(const std::uint8_t* r, std::size_t n, std::size_t quantidade,
                                              std::uint8_t* versoes);

} // namespace kyvm
