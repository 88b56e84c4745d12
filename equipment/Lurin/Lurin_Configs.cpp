// Lurin: 8 universal inputs, 6 digital outputs, 3 analog outputs, local display; no web page.
// Layouts: version 1, version 2, version 3, versions 4 to 6; the CRC leads every block.

#include "Lurin_Configs.h"

#include "LayoutLurin4a6.h"

namespace lurin {

namespace {

using namespace equip;
using namespace equip::tab;

// One set of fields serves all six versions, and the layouts differ in which of them they store.
// interfaceZEB and instanciaZEB enter the block in version 2 and the objetos fields in version 4,
// while bacnetMaxInfoFrames leaves it in version 3. A field's name and element count must agree
// with its items in each layout, including those in LayoutLurin4a6.h.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 3, 2),
    Inteiro("polaridadeSaida", 6, 0),
    Texto("bacnetDeviceName", "Lurin"),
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
};

// Bytes 162 and 163, between polaridadeSaida and bacnetDeviceName, belong to no item in this
// version.
constexpr ItemLayout kV1[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),
    U32("bacnetApduTimeout", 52),
    Code("tipoEntrada", 56, 8),
    F32("ntcOffset", 64, 8),
    Code("polaridadeEntrada", 96, 8),
    Date("feriados", 104, 20),
    Date("horarioVeraoIni", 144),
    Date("horarioVeraoFim", 148),
    Code("tipoAO", 152, 3),
    Code("polaridadeSaida", 156, 6),
    Texto("bacnetDeviceName", 164, 32),
    U32("senhaIHM", 200),
    U16("modbusAtraso", 204),
    Byte("modbusRetries", 206),
    U16("modbusTimeout", 208),
};

// Same offsets as version 1, with the two ZEB settings placed in bytes 162 and 163. The block
// therefore stays at 210 bytes.
constexpr ItemLayout kV2[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),
    U32("bacnetApduTimeout", 52),
    Code("tipoEntrada", 56, 8),
    F32("ntcOffset", 64, 8),
    Code("polaridadeEntrada", 96, 8),
    Date("feriados", 104, 20),
    Date("horarioVeraoIni", 144),
    Date("horarioVeraoFim", 148),
    Code("tipoAO", 152, 3),
    Code("polaridadeSaida", 156, 6),
    Bool("interfaceZEB", 162),
    Byte("instanciaZEB", 163),
    Texto("bacnetDeviceName", 164, 32),
    U32("senhaIHM", 200),
    U16("modbusAtraso", 204),
    Byte("modbusRetries", 206),
    U16("modbusTimeout", 208),
};

// Dropping bacnetMaxInfoFrames moves the fields after it down by 4 bytes, for example tipoEntrada
// from 56 to 52, and shortens the block to 206. Versions 4 to 6 then add 28 bytes for the objetos
// fields and their padding, which gives 234.
constexpr ItemLayout kV3[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    Code("tipoEntrada", 52, 8),
    F32("ntcOffset", 60, 8),
    Code("polaridadeEntrada", 92, 8),
    Date("feriados", 100, 20),
    Date("horarioVeraoIni", 140),
    Date("horarioVeraoFim", 144),
    Code("tipoAO", 148, 3),
    Code("polaridadeSaida", 152, 6),
    Bool("interfaceZEB", 158),
    Byte("instanciaZEB", 159),
    Texto("bacnetDeviceName", 160, 32),
    U32("senhaIHM", 196),
    U16("modbusAtraso", 200),
    Byte("modbusRetries", 202),
    U16("modbusTimeout", 204),
};

// The last two entries carry kSemInfoFrames because their blocks have no byte for
// bacnetMaxInfoFrames. Versions 1 and 2 read it from byte 44 and need no fixed value. Those two
// also share size and CRC position, so only the version number separates them.
constexpr Layout kLayouts[] = {
    {"versão 1", 210, 0, kV1},
    {"versão 2", 210, 0, kV2},
    {"versão 3", 206, 0, kV3, lurin_layout::kSemInfoFrames},
    {"versões 4 a 6", lurin_layout::kTamanhoLurin4a6, 0, lurin_layout::kLurin4a6,
     lurin_layout::kSemInfoFrames},
};

// Indexed by version minus 1: version 3 uses layout 2, and versions 4, 5 and 6 all use layout 3.
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 3, 3, 3};

constexpr Modelo kModelo{"Lurin", "1.11", kCampos, kLayouts, kVersoes};

} // namespace

const equip::Modelo& Lurin_Configs::Tabela() {
    return kModelo;
}

} // namespace lurin
