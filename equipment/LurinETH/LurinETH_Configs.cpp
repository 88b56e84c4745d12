// Lurin-ETH: 8 universal inputs, 6 digital outputs, 3 analog outputs, web page, local display.
// Layouts: version 1, versions 2 to 4, version 5; the CRC leads every block.

#include "LurinETH_Configs.h"

namespace lurineth {

namespace {

using namespace equip;
using namespace equip::tab;

// These tables feed kModelo, which Tabela() hands to the Registro base. This one fixes the
// settings: a name, an element count and a default, so tipoEntrada is 8 integers that start at 0.
// The names are the keys used by the layouts below and by the dialog controls, so a rename has to
// be made in those places too. Counts must agree as well: objetosBO has 6 elements here, in the
// three layouts and in the dialog.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", ""),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 3, 2),
    Inteiro("polaridadeSaida", 6, 0),
    Texto("bacnetDeviceName", "Lurin-ETH"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    SenhaNumero("senhaIHM", Senha::Display),
    SenhaTexto("senhaWeb", Senha::Web),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("interfaceZEB", 1, 0),
    Inteiro("instanciaZEB", 1, 0),
    Inteiro("numBlocosZEB", 1, 1),
    Inteiro("objetosBI", 8, 1),
    Inteiro("objetosAI", 8, 1),
    Inteiro("objetosBO", 6, 1),
    Inteiro("objetosAO", 3, 1),
};

// An item gives the field name, its byte offset and, for arrays and text, its length. Offsets
// start at 4 because the CRC comes first. In ntcOffset, 8 floats of 4 bytes from 60 end at 92,
// where polaridadeEntrada begins.
constexpr ItemLayout kV1[] = {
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
    Texto("senhaWeb", 232, 16),
    Byte("modbusRetries", 248),
    U16("modbusTimeout", 250),
};

// polaridadeEntrada ends at 88 and the next item starts at 216; no item covers the 128 bytes
// between. Offsets are absolute, so the gap needs no entry, but closing it would make the later
// fields read the wrong bytes.
constexpr ItemLayout kV2a4[] = {
    Texto("localInstalacao", 4, 32),
    Code("tipoEntrada", 40, 8),
    F32("ntcOffset", 48, 8),
    Code("polaridadeEntrada", 80, 8),
    Bool("objetosAI", 216, 8),
    Bool("objetosBI", 224, 8),
    Date("feriados", 232, 20),
    Date("horarioVeraoIni", 272),
    Date("horarioVeraoFim", 276),
    Code("tipoAO", 280, 3),
    Code("polaridadeSaida", 284, 6),
    Bool("objetosAO", 292, 3),
    Bool("objetosBO", 296, 6),
    Bool("interfaceZEB", 302),
    Byte("instanciaZEB", 303),
    Texto("bacnetDeviceName", 304, 32),
    U32("senhaIHM", 340),
    U16("modbusAtraso", 344),
    Texto("senhaWeb", 348, 16),
    Byte("bacnetNotifPriority", 364, 3),
    Flags("bacnetAckRequired", 367),
    U32("bacnetApduRetries", 368),
    U32("bacnetApduTimeout", 372),
    Byte("modbusRetries", 376),
    U16("modbusTimeout", 378),
};

// numBlocosZEB takes byte 303, where versions 2 to 4 keep instanciaZEB, which moves to 304. From
// the device name on, the items sit 4 bytes further than in kV2a4, so the block grows from 380 to
// 384.
constexpr ItemLayout kV5[] = {
    Texto("localInstalacao", 4, 32),  Code("tipoEntrada", 40, 8),         F32("ntcOffset", 48, 8),
    Code("polaridadeEntrada", 80, 8), Bool("objetosAI", 216, 8),          Bool("objetosBI", 224, 8),
    Date("feriados", 232, 20),        Date("horarioVeraoIni", 272),       Date("horarioVeraoFim", 276),
    Code("tipoAO", 280, 3),           Code("polaridadeSaida", 284, 6),    Bool("objetosAO", 292, 3),
    Bool("objetosBO", 296, 6),        Bool("interfaceZEB", 302),          Byte("numBlocosZEB", 303),
    Byte("instanciaZEB", 304),        Texto("bacnetDeviceName", 308, 32), U32("senhaIHM", 344),
    U16("modbusAtraso", 348),         Texto("senhaWeb", 352, 16),         Byte("bacnetNotifPriority", 368, 3),
    Flags("bacnetAckRequired", 371),  U32("bacnetApduRetries", 372),      U32("bacnetApduTimeout", 376),
    Byte("modbusRetries", 380),       U16("modbusTimeout", 382),
};

// The second value is the block size in bytes, and it equals the end of the last item: in version
// 1, modbusTimeout takes two bytes at 250 and the size is 252. A field added at the end needs a
// larger size too.
constexpr Layout kLayouts[] = {
    {"versão 1", 252, 0, kV1},
    {"versões 2 a 4", 380, 0, kV2a4},
    {"versão 5", 384, 0, kV5},
};

// Indexed by version minus 1, with a row of kLayouts as the value: version 3 is entry 2, which
// holds 1, the 380-byte row. Reordering kLayouts would change what these numbers select.
constexpr std::uint8_t kVersoes[] = {0, 1, 1, 1, 2};

constexpr Modelo kModelo{"LurinETH", "1.08", kCampos, kLayouts, kVersoes};

} // namespace

// The reference is to a constant with static storage, so it stays valid for the whole run. The
// constructor relies on this, since it calls Tabela() before its Registro base exists.
const equip::Modelo& LurinETH_Configs::Tabela() {
    return kModelo;
}

} // namespace lurineth
