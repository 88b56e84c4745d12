#pragma once

// Values of the BACnet/IP side of the controller link, shared by the BacnetUdp transport and the
// simulated controller, so both ends agree on them.

#include <chrono>
#include <cstdint>

namespace bacnet {

// The system's vendor identifier: sent in every private transfer and required in every reply.
inline constexpr std::uint16_t kVendorId = 1931;
// The private transfer's service number that carries a VM request.
inline constexpr std::uint32_t kServicoVM = 3;

inline constexpr std::uint16_t kPortaPadrao = 47808;
inline constexpr std::uint32_t kInstanciaNenhuma = 0x3FFFFF; // also the largest instance
inline constexpr std::uint16_t kObjetoDevice = 8;
inline constexpr std::size_t kMaxMac = 18;
inline constexpr std::uint16_t kRedeLocal = 0;
inline constexpr std::uint16_t kRedeGlobal = 0xFFFF;

// BVLC.
inline constexpr std::uint8_t kBvlcTipo = 0x81;
inline constexpr std::uint8_t kBvlcEncaminhado = 0x04;
inline constexpr std::uint8_t kBvlcUnicast = 0x0A;
inline constexpr std::uint8_t kBvlcBroadcast = 0x0B;
// The largest datagram BACnet/IP carries.
inline constexpr std::size_t kMaxDatagrama = 1497;

// NPDU control bits.
inline constexpr std::uint8_t kNpduVersao = 0x01;
inline constexpr std::uint8_t kNpduRede = 0x80;
inline constexpr std::uint8_t kNpduDestino = 0x20;
inline constexpr std::uint8_t kNpduOrigem = 0x08;
inline constexpr std::uint8_t kNpduEsperaResposta = 0x04;
// Network-layer messages.
inline constexpr std::uint8_t kWhoIsRouter = 0x00;
inline constexpr std::uint8_t kIAmRouter = 0x01;

// APDU types (high nibble) and services.
inline constexpr std::uint8_t kApduConfirmado = 0;
inline constexpr std::uint8_t kApduNaoConfirmado = 1;
inline constexpr std::uint8_t kApduSimpleAck = 2;
inline constexpr std::uint8_t kApduComplexAck = 3;
inline constexpr std::uint8_t kApduSegmentAck = 4;
inline constexpr std::uint8_t kApduErro = 5;
inline constexpr std::uint8_t kApduReject = 6;
inline constexpr std::uint8_t kApduAbort = 7;
// Second byte of a confirmed request: no segmentation, replies of up to 480 bytes.
inline constexpr std::uint8_t kMaxApduAceito = 0x03;
inline constexpr std::size_t kMaxApduResposta = 480;
inline constexpr std::uint8_t kServicoIAm = 0;
inline constexpr std::uint8_t kServicoTimeSync = 6;
inline constexpr std::uint8_t kServicoWhoIs = 8;
inline constexpr std::uint8_t kServicoPrivado = 18;

// Application tags.
inline constexpr std::uint8_t kTagUnsigned = 2;
inline constexpr std::uint8_t kTagEnumerado = 9;
inline constexpr std::uint8_t kTagOctetos = 6;
inline constexpr std::uint8_t kTagData = 10;
inline constexpr std::uint8_t kTagHora = 11;
inline constexpr std::uint8_t kTagObjeto = 12;

// Transport defaults and limits.
inline constexpr std::uint32_t kTimeoutPadrao = 3000;
inline constexpr std::uint8_t kTentativasPadrao = 3;
inline constexpr unsigned kFalhasAteEsquecer = 3;
inline constexpr std::chrono::milliseconds kEsperaRoteador{1000};
inline constexpr unsigned kMaxBlocoConfig = 64;
// The longest VM request: its reply and request both fit in what either side accepts.
inline constexpr unsigned kMaxRequisicaoVM = 400;

} // namespace bacnet
