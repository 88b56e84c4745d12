#pragma once

// The Lurin block of versions 4 to 6 (234 bytes, CRC at 0). The Lurin-3.xx block of version 1 is
// this same layout, so both packages build it from here.

#include "TabelaModelo.h"

namespace lurin_layout {

using namespace equip::tab;

inline constexpr equip::ItemLayout kLurin4a6[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    Code("tipoEntrada", 52, 8),
    F32("ntcOffset", 60, 8),
    Code("polaridadeEntrada", 92, 8),
    Bool("objetosAI", 100, 8),
    Bool("objetosBI", 108, 8),
    Date("feriados", 116, 20),
    Date("horarioVeraoIni", 156),
    Date("horarioVeraoFim", 160),
    Code("tipoAO", 164, 3),
    Code("polaridadeSaida", 168, 6),
    Bool("objetosAO", 176, 3),
    Bool("objetosBO", 180, 6),
    Bool("interfaceZEB", 186),
    Byte("instanciaZEB", 187),
    Texto("bacnetDeviceName", 188, 32),
    U32("senhaIHM", 224),
    U16("modbusAtraso", 228),
    Byte("modbusRetries", 230),
    U16("modbusTimeout", 232),
};

inline constexpr std::uint16_t kTamanhoLurin4a6 = 234;

// No layout from version 3 on holds the MS/TP max info frames: their readers set it to 1.
inline constexpr equip::FixoNaLeitura kSemInfoFrames[] = {{"bacnetMaxInfoFrames", 1}};

} // namespace lurin_layout
