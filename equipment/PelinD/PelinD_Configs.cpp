// Pelin-D: 26 universal inputs, 16 digital outputs, 4 analog outputs.
// Layouts: A version 1, B version 2, C versions 3 and 4; the CRC leads every block.

#include "PelinD_Configs.h"

namespace pelind {

namespace {

using namespace equip;
using namespace equip::tab;

// The 26 inputs form one series, so the type, polarity, offset and both input object fields have
// 26 elements and share an index. Unlike the Pelin-A there is no separate tipoAI field. A change
// in the input count has to reach all five fields, the three layouts and the dialog.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 26, 0),
    Inteiro("polaridadeEntrada", 26, 0),
    Real("ntcOffset", 26, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 4, 2),
    Inteiro("polaridadeSaida", 16, 0),
    Texto("bacnetDeviceName", "Pelin-D"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    SenhaTexto("senhaWeb", Senha::Web),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("objetosAI", 26, 1),
    Inteiro("objetosBI", 26, 1),
    Inteiro("objetosBO", 16, 1),
    Inteiro("objetosAO", 4, 1),
};

// The 26 offsets take 104 bytes, from 56 to 160, where the input types begin. Those end at 186 and
// the polarities start at 188, so the gaps between items are part of the format.
constexpr ItemLayout kA[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),
    U32("bacnetApduTimeout", 52),
    F32("ntcOffset", 56, 26),
    Code("tipoEntrada", 160, 26),
    Code("polaridadeEntrada", 188, 26),
    Date("feriados", 216, 20),
    Date("horarioVeraoIni", 256),
    Date("horarioVeraoFim", 260),
    Code("tipoAO", 264, 4),
    Code("polaridadeSaida", 268, 16),
    Texto("senhaWeb", 284, 16),
    Texto("bacnetDeviceName", 300, 32),
    U16("modbusAtraso", 334),
    Byte("modbusRetries", 336),
    U16("modbusTimeout", 338),
};

// Layout A without its info frames byte and the padding after it: from bacnetApduRetries on,
// offsets are 4 lower, as with modbusTimeout at 334 instead of 338, and the size falls from 340 to
// 336.
constexpr ItemLayout kB[] = {
    Texto("localInstalacao", 4, 32),  Byte("bacnetNotifPriority", 40, 3), Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),     U32("bacnetApduTimeout", 48),       F32("ntcOffset", 52, 26),
    Code("tipoEntrada", 156, 26),     Code("polaridadeEntrada", 184, 26), Date("feriados", 212, 20),
    Date("horarioVeraoIni", 252),     Date("horarioVeraoFim", 256),       Code("tipoAO", 260, 4),
    Code("polaridadeSaida", 264, 16), Texto("senhaWeb", 280, 16),         Texto("bacnetDeviceName", 296, 32),
    U16("modbusAtraso", 330),         Byte("modbusRetries", 332),         U16("modbusTimeout", 334),
};

// Here objetosBI comes before objetosAI, the reverse of the Pelin-A. Both are 26 bytes long, so
// swapping them would upset no other offset and would show up only as wrong values. The two add 56
// bytes before feriados, and the output switches 20 more before senhaWeb: 336 + 76 = 412.
constexpr ItemLayout kC[] = {
    Texto("localInstalacao", 4, 32),    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),     U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),       F32("ntcOffset", 52, 26),
    Code("tipoEntrada", 156, 26),       Code("polaridadeEntrada", 184, 26),
    Bool("objetosBI", 212, 26),         Bool("objetosAI", 240, 26),
    Date("feriados", 268, 20),          Date("horarioVeraoIni", 308),
    Date("horarioVeraoFim", 312),       Code("tipoAO", 316, 4),
    Code("polaridadeSaida", 320, 16),   Bool("objetosAO", 336, 4),
    Bool("objetosBO", 340, 16),         Texto("senhaWeb", 356, 16),
    Texto("bacnetDeviceName", 372, 32), U16("modbusAtraso", 406),
    Byte("modbusRetries", 408),         U16("modbusTimeout", 410),
};

// Only layout A holds the MS/TP max info frames; the others read it as 1.
constexpr FixoNaLeitura kInfoFrames[] = {{"bacnetMaxInfoFrames", 1}};

// The sizes must follow the item lists: in row C, modbusTimeout takes two bytes at 410, which
// gives 412.
constexpr Layout kLayouts[] = {
    {"A", 340, 0, kA},
    {"B", 336, 0, kB, kInfoFrames},
    {"C", 412, 0, kC, kInfoFrames},
};

// Four versions map to three rows: version 4 is entry 3, value 2, the same 412-byte block as
// version 3.
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 2};

constexpr Modelo kModelo{"PelinD", "1.05", kCampos, kLayouts, kVersoes};

} // namespace

// Returns the constant itself, not a copy, so records of this model share one read-only table.
const equip::Modelo& PelinD_Configs::Tabela() {
    return kModelo;
}

} // namespace pelind
