// Lurin-3.xx: the successor of the Lurin with the same points and, from version 2, the mains
// frequency. Layouts: version 1 (the Lurin block of versions 4 to 6), versions 2 and 3.

#include "Lurin_3_Configs.h"

#include "LayoutLurin4a6.h"

namespace lurin3xx {

namespace {

using namespace equip;
using namespace equip::tab;

// The field set is the union of what the two layouts need, so a setting may be here without a
// place in a given block. bacnetMaxInfoFrames is one: kV2e3 has no item for it, and it starts at
// its default of 1. freqRede is the setting that arrives with version 2.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", ""),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 3, 2),
    Inteiro("polaridadeSaida", 6, 0),
    Texto("bacnetDeviceName", "Lurin3xx"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    SenhaNumero("senhaIHM", Senha::Display),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("interfaceZEB", 1, 0),
    Inteiro("instanciaZEB", 1, 0),
    Inteiro("objetosBI", 8, 1),
    Inteiro("objetosAI", 8, 1),
    Inteiro("objetosBO", 6, 1),
    Inteiro("objetosAO", 3, 1),
    Inteiro("freqRede", 1, 0),
};

// freqRede takes byte 60, straight after the 8 input types, and ntcOffset starts at 64, which
// keeps the floats on a 4-byte boundary. The 8 floats then end at 96, where the polarities begin.
// Nothing pads the end: modbusTimeout takes two bytes at 236 and the block is 238 long.
constexpr ItemLayout kV2e3[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    Code("tipoEntrada", 52, 8),
    Code("freqRede", 60),
    F32("ntcOffset", 64, 8),
    Code("polaridadeEntrada", 96, 8),
    Bool("objetosAI", 104, 8),
    Bool("objetosBI", 112, 8),
    Date("feriados", 120, 20),
    Date("horarioVeraoIni", 160),
    Date("horarioVeraoFim", 164),
    Code("tipoAO", 168, 3),
    Code("polaridadeSaida", 172, 6),
    Bool("objetosAO", 180, 3),
    Bool("objetosBO", 184, 6),
    Bool("interfaceZEB", 190),
    Byte("instanciaZEB", 191),
    Texto("bacnetDeviceName", 192, 32),
    U32("senhaIHM", 228),
    U16("modbusAtraso", 232),
    Byte("modbusRetries", 234),
    U16("modbusTimeout", 236),
};

// Version 1 borrows both its size and its items from lurin_layout, so an edit there changes what
// this model reads. The two rows also name kSemInfoFrames in the place where the Pelin tables list
// the values fixed on reading.
constexpr Layout kLayouts[] = {
    {"versão 1", lurin_layout::kTamanhoLurin4a6, 0, lurin_layout::kLurin4a6, lurin_layout::kSemInfoFrames},
    {"versões 2 e 3", 238, 0, kV2e3, lurin_layout::kSemInfoFrames},
};

// Entry is version minus 1 and value is the row above: version 3 is entry 2, value 1, the 238-byte
// block. A new version needs an entry here even when it keeps an existing layout.
constexpr std::uint8_t kVersoes[] = {0, 1, 1};

constexpr Modelo kModelo{"Lurin_3", "1.05", kCampos, kLayouts, kVersoes};

} // namespace

const equip::Modelo& Lurin3xx_Configs::Tabela() {
    return kModelo;
}

} // namespace lurin3xx
