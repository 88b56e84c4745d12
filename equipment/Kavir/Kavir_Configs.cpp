// Kavir: 4 DI/NTC inputs, 2 voltage inputs, 6 digital outputs, 2 voltage outputs, an auxiliary
// RS-485 port and, from version 3, a remote-control model.
// Layouts: version 1, version 2, versions 3 to 5; the CRC leads every block.

#include "Kavir_Configs.h"

namespace kavir {

namespace {

using namespace equip;
using namespace equip::tab;

// The fields cover every version at once, and each layout places the ones its block holds:
// bacnetMaxInfoFrames is stored in version 1 only, modeloControle from version 3 on. objetosAI has
// 6 elements, 0 to 3 for the DI/NTC inputs and 4 to 5 for the voltage inputs.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 4, 0),
    Inteiro("tipoAI", 2, 0),
    Real("ntcOffset", 4, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 2, 0),
    Inteiro("polaridadeSaida", 6, 0),
    Inteiro("polaridadeEntrada", 4, 0),
    Texto("bacnetDeviceName", "Kavir"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("objetosAI", 6, 1),
    Inteiro("objetosBI", 4, 1),
    Inteiro("objetosAO", 2, 1),
    Inteiro("objetosBO", 6, 1),
    Inteiro("auxProtocolo", 1, 0),
    Inteiro("auxEndereco", 1, 127),
    Inteiro("auxVelocidade", 1, 0),
    Inteiro("auxParidade", 1, 0),
    Inteiro("auxStopBits", 1, 1),
    Inteiro("modeloControle", 1, 0),
};

// objetosAI is split into two runs, and the fourth argument is the first element of each: bytes 84
// and 85 hold elements 4 and 5, bytes 88 to 91 hold elements 0 to 3. The voltage inputs therefore
// come first in the block although they come last in the field.
constexpr ItemLayout kV1[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),
    U32("bacnetApduTimeout", 52),
    F32("ntcOffset", 56, 4),
    Code("tipoEntrada", 72, 4),
    Code("tipoAI", 76, 2),
    Code("polaridadeEntrada", 80, 4),
    Bool("objetosAI", 84, 2, 4),
    Bool("objetosAI", 88, 4, 0),
    Bool("objetosBI", 92, 4),
    Date("feriados", 96, 20),
    Date("horarioVeraoIni", 136),
    Date("horarioVeraoFim", 140),
    Code("tipoAO", 144, 2),
    Code("polaridadeSaida", 148, 6),
    Bool("objetosAO", 156, 2),
    Bool("objetosBO", 160, 6),
    Code("auxProtocolo", 166),
    Byte("auxEndereco", 167),
    Code("auxVelocidade", 168),
    Code("auxParidade", 169),
    Code("auxStopBits", 170),
    U16("modbusAtraso", 172),
    Texto("bacnetDeviceName", 176, 32),
    Byte("modbusRetries", 210),
    U16("modbusTimeout", 212),
};

// From version 2 the stop bits come before the parity.
#define KAVIR_V2                                                                                             \
    Texto("localInstalacao", 4, 32), Byte("bacnetNotifPriority", 40, 3), Flags("bacnetAckRequired", 43),     \
        U32("bacnetApduRetries", 44), U32("bacnetApduTimeout", 48), F32("ntcOffset", 52, 4),                 \
        Code("tipoEntrada", 68, 4), Code("tipoAI", 72, 2), Code("polaridadeEntrada", 76, 4),                 \
        Bool("objetosAI", 80, 2, 4), Bool("objetosAI", 84, 4, 0), Bool("objetosBI", 88, 4),                  \
        Date("feriados", 92, 20), Date("horarioVeraoIni", 132), Date("horarioVeraoFim", 136),                \
        Code("tipoAO", 140, 2), Code("polaridadeSaida", 144, 6), Bool("objetosAO", 152, 2),                  \
        Bool("objetosBO", 156, 6), Code("auxProtocolo", 162), Byte("auxEndereco", 163),                      \
        Code("auxVelocidade", 164), Code("auxStopBits", 165), Code("auxParidade", 166),                      \
        U16("modbusAtraso", 168), Texto("bacnetDeviceName", 172, 32), Byte("modbusRetries", 206),            \
        U16("modbusTimeout", 208)

// Without bacnetMaxInfoFrames, the fields after it move down by 4 bytes: modbusTimeout goes from
// 212 to 208 and the block from 214 to 210.
constexpr ItemLayout kV2[] = {KAVIR_V2};
// The remote-control code takes byte 167, which version 2 leaves unused between auxParidade at 166
// and modbusAtraso at 168. No other offset changes.
constexpr ItemLayout kV3a5[] = {KAVIR_V2, Code("modeloControle", 167)};

#undef KAVIR_V2

// Versions 2 and 3 to 5 have the same size and CRC position, so the length of a block cannot tell
// them apart. The order of the entries matters, because kVersoes refers to them by index.
constexpr Layout kLayouts[] = {
    {"versão 1", 214, 0, kV1},
    {"versão 2", 210, 0, kV2},
    {"versões 3 a 5", 210, 0, kV3a5},
};

// Element v - 1 is the layout index of version v: version 2 uses entry 1, and version 5 uses entry
// 2. A new version needs an element here even when it reuses a layout.
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 2, 2};

constexpr Modelo kModelo{"Kavir", "1.10", kCampos, kLayouts, kVersoes};

} // namespace

// Static, so that the constructor can pass the table to the Registro base before the record
// exists.
const equip::Modelo& Kavir_Configs::Tabela() {
    return kModelo;
}

} // namespace kavir
