// Ventrax (shown as "Ventra-PRO"): the VAV points without the MS/TP max info frames. One version:
// the VAV block of version 2 with the parity and stop-bit bytes swapped. 192 bytes, CRC at 72.

#include "Ventrax_Configs.h"

namespace ventrax {

namespace {

using namespace equip;
using namespace equip::tab;

// kV1 and the dialog find these settings by name, and the element counts here must cover the
// elements that kV1 places: objetosAI has three, stored there in two pieces.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", ""),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 2, 0),
    Inteiro("tipoAI", 1, 0),
    Real("ntcOffset", 2, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 1, 0),
    Inteiro("polaridadeSaida", 2, 0),
    Inteiro("polaridadeEntrada", 2, 0),
    Texto("bacnetDeviceName", "Ventra-PRO"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("objetosAI", 3, 1),
    Inteiro("objetosBI", 2, 1),
    Inteiro("objetosAO", 1, 1),
    Inteiro("objetoDamper", 1, 1),
    Inteiro("objetosBO", 2, 1),
    Inteiro("objetoPressao", 1, 1),
    Inteiro("auxProtocolo", 1, 0),
    Inteiro("auxEndereco", 1, 127),
    Inteiro("auxVelocidade", 1, 0),
    Inteiro("auxParidade", 1, 0),
    Inteiro("auxStopBits", 1, 1),
    Inteiro("tempoAbertura", 1, 90),
};

// Items need not follow the order of the elements. The fourth argument is the first element of the
// piece, so element 2 of objetosAI is at 111 and elements 0 and 1 are at 112 and 113. The CRC at
// 72 lies in the gap between localInstalacao, which ends at 67, and bacnetNotifPriority at 76.
// modbusTimeout takes bytes 190 and 191 and closes the 192 bytes.
constexpr ItemLayout kV1[] = {
    Texto("bacnetDeviceName", 0, 32),
    Texto("localInstalacao", 36, 32),
    Byte("bacnetNotifPriority", 76, 3),
    Flags("bacnetAckRequired", 79),
    U32("bacnetApduRetries", 80),
    U32("bacnetApduTimeout", 84),
    U16("modbusAtraso", 88),
    Code("tipoEntrada", 92, 2),
    F32("ntcOffset", 96, 2),
    Code("tipoAI", 104),
    Code("polaridadeEntrada", 108, 2),
    Bool("objetoPressao", 110),
    Bool("objetosAI", 111, 1, 2),
    Bool("objetosAI", 112, 2, 0),
    Bool("objetosBI", 116, 2),
    Code("auxProtocolo", 118),
    Byte("auxEndereco", 119),
    Code("auxVelocidade", 120),
    Code("auxStopBits", 121),
    Code("auxParidade", 122),
    Date("feriados", 124, 20),
    Date("horarioVeraoIni", 164),
    Date("horarioVeraoFim", 168),
    Code("tipoAO", 172),
    Code("polaridadeSaida", 176, 2),
    Bool("objetosBO", 180, 2),
    Bool("objetosAO", 184),
    Bool("objetoDamper", 185),
    Byte("tempoAbertura", 186),
    Byte("modbusRetries", 188),
    U16("modbusTimeout", 190),
};

constexpr Layout kLayouts[] = {{"versão 1", 192, 72, kV1}};

// Version 1 uses the layout at index 0. A further version needs its own entry here even when it
// shares that layout.
constexpr std::uint8_t kVersoes[] = {0};

constexpr Modelo kModelo{"Ventrax", "1.01", kCampos, kLayouts, kVersoes};

} // namespace

// Static, since the record's constructor calls it before the object exists. It hands out a
// compile-time constant that needs no set-up at run time.
const equip::Modelo& Ventrax_Configs::Tabela() {
    return kModelo;
}

} // namespace ventrax
