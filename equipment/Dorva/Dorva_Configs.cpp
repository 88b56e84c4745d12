// Dorva: 8 universal inputs, 6 digital outputs, 4 analog outputs, local display; no web page.
// One version, 236 bytes, CRC at 36.

#include "Dorva_Configs.h"

namespace dorva {

namespace {

using namespace equip;
using namespace equip::tab;

// The record's fields, each with a name, an element count and a default. The password names a
// Senha kind instead of a value, because the constructor hands the SenhasPadrao to Registro. The
// name string ties an entry here to its place in kV1, so a rename must be made in both, and counts
// must agree, as with the 8 of tipoEntrada. bacnetMaxInfoFrames has no entry in kV1, so the block
// does not carry it.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 4, 2),
    Inteiro("polaridadeSaida", 6, 0),
    Texto("bacnetDeviceName", "Dorva"),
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
    Inteiro("objetosAO", 4, 1),
};

// Each item gives a byte offset and, for arrays, the element count. Twenty dates of two bytes from
// 48 end at 88, where horarioVeraoIni starts. Bytes 36 to 39 are left out because the CRC sits
// there.
constexpr ItemLayout kV1[] = {
    Texto("localInstalacao", 0, 32), U32("senhaIHM", 40),           U16("modbusAtraso", 44),
    Bool("interfaceZEB", 46),        Byte("instanciaZEB", 47),      Date("feriados", 48, 20),
    Date("horarioVeraoIni", 88),     Date("horarioVeraoFim", 92),   Code("tipoAO", 96, 4),
    Code("polaridadeSaida", 100, 6), Bool("objetosAO", 108, 4),     Bool("objetosBO", 112, 6),
    Code("tipoEntrada", 120, 8),     F32("ntcOffset", 128, 8),      Code("polaridadeEntrada", 160, 8),
    Bool("objetosAI", 168, 8),       Bool("objetosBI", 176, 8),     Texto("bacnetDeviceName", 184, 32),
    U32("bacnetApduRetries", 220),   U32("bacnetApduTimeout", 224), Byte("bacnetNotifPriority", 228, 3),
    Flags("bacnetAckRequired", 231), Byte("modbusRetries", 232),    U16("modbusTimeout", 234),
};

// 236 is the end of the last item: modbusTimeout at 234 plus its two bytes.
constexpr Layout kLayouts[] = {{"versão 1", 236, 36, kV1}};

constexpr std::uint8_t kVersoes[] = {0};

constexpr Modelo kModelo{"Dorva", "1.01", kCampos, kLayouts, kVersoes};

} // namespace

const equip::Modelo& Dorva_Configs::Tabela() {
    return kModelo;
}

} // namespace dorva
