#pragma once

// Values of the Modbus side of the controller link, shared by the three Modbus transports and
// the simulated controller, so both ends agree on them.

#include <cstdint>

namespace modbus {

// Function codes.
inline constexpr std::uint8_t kFuncLerHolding = 3;
inline constexpr std::uint8_t kFuncLerInput = 4;
inline constexpr std::uint8_t kFuncEscreverRegistro = 6;
inline constexpr std::uint8_t kFuncEscreverRegistros = 16;
inline constexpr std::uint8_t kFuncIdentificacao = 43;
inline constexpr std::uint8_t kFuncBloco100 = 100;
inline constexpr std::uint8_t kFuncBloco101 = 101;
inline constexpr std::uint8_t kFuncVM = 106;
inline constexpr std::uint8_t kBitExcecao = 0x80;

// Exception codes the simulated controller answers with.
inline constexpr std::uint8_t kExcFuncaoIlegal = 1;
inline constexpr std::uint8_t kExcEnderecoIlegal = 2;
inline constexpr std::uint8_t kExcValorIlegal = 3;

// Clock write: seven holding registers (day, month, year, hour, minute, second, guard). The
// controller refuses the write unless the seventh register holds the guard value.
inline constexpr std::uint16_t kRegistroRelogio = 20600;
inline constexpr unsigned kRegistrosRelogio = 7;
inline constexpr std::uint16_t kGuardaRelogio = 0x4B59;

// Frame limits.
inline constexpr unsigned kMaxRequisicaoVM = 250; // VM request bytes in one function 106 frame
inline constexpr unsigned kMaxCorpo = 256;        // unit, function and data (and CRC on RTU)
inline constexpr unsigned kCabecalhoMbap = 6;
inline constexpr unsigned kMaxDatagramaUdp = kCabecalhoMbap + kMaxCorpo; // 262
inline constexpr unsigned kMaxRegistrosLeitura = 125;
inline constexpr unsigned kMaxRegistrosEscrita = 123;

// Every Modbus transport makes this many attempts per exchange.
inline constexpr int kTentativas = 3;
// The controller listens for Modbus UDP here, whatever the local port.
inline constexpr std::uint16_t kPortaModbus = 502;
// Modbus UDP always addresses unit 1: the controller is chosen by its IPv4 address.
inline constexpr std::uint8_t kUnidadeUdp = 1;

// Serial line timing: silence that ends a read, and the pause before each attempt.
inline constexpr unsigned kIntervaloRtuMs = 30;
inline constexpr unsigned kPausaRtuMs = 50;
// A read keeps going while fewer bytes than this arrived.
inline constexpr unsigned kMinimoRespostaRtu = 4;
// A frame equal to the request (an adapter's echo, or a reply that repeats its request) is taken
// as the reply unless another frame follows within this wait.
inline constexpr unsigned kEsperaSeguinteRtuMs = 100;

// Default configuration values.
inline constexpr std::uint32_t kTimeoutUdpPadrao = 500;
inline constexpr std::uint32_t kTimeoutTcpPadrao = 3000;
inline constexpr std::uint32_t kTimeoutRtuPadrao = 500;
inline constexpr std::uint32_t kBaudPadrao = 19200;

} // namespace modbus
