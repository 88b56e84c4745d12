// Dorva-ETH: 8 universal inputs with NTC curve and alarm limits, 6 digital outputs, 4 analog
// outputs, web page, local display. One version, 400 bytes, CRC at 44.

#include "DorvaETH_Configs.h"

namespace dorvaeth {

namespace {

using namespace equip;
using namespace equip::tab;

// The alarm settings of UI1..UI8 (`AlarmeEntrada` each) are kept as one array per member.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("curvaNTC", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 4, 2),
    Inteiro("polaridadeSaida", 6, 0),
    Texto("bacnetDeviceName", "Dorva-ETH"),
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
    Inteiro("objetosAO", 4, 1),
    Real("alarmes.limiteSuperior", 8, 100.0f),
    Real("alarmes.limiteInferior", 8, 0.0f),
    Real("alarmes.bandaMorta", 8, 1.0f),
    Inteiro("alarmes.atraso", 8, 30),
    Inteiro("alarmes.habilitacao", 8, 0),
};

// Alarm entry k of 16 bytes starts at 112 + 16 (k - 1); its last byte is reserved.
constexpr std::uint16_t kEntrada = 16;

// The alarm items pass a first element of 0 and a stride of kEntrada, so the five arrays
// interleave in the block. For UI3 the upper limit is at 112 + 2 * 16 = 144, the lower limit at
// 148, the dead band at 152, the delay at 156 and the enable bits at 158. Eight entries end at
// 240, where objetosAI starts, so a longer entry would run into it. Some bytes, such as 0 to 7 and
// 259, belong to no item.
constexpr ItemLayout kV1[] = {
    Texto("bacnetDeviceName", 8, 32),
    U32("senhaIHM", 48),
    U16("modbusAtraso", 52),
    Code("tipoEntrada", 56, 8),
    Code("curvaNTC", 64, 8),
    F32("ntcOffset", 72, 8),
    Code("polaridadeEntrada", 104, 8),
    F32("alarmes.limiteSuperior", 112, 8, 0, kEntrada),
    F32("alarmes.limiteInferior", 116, 8, 0, kEntrada),
    F32("alarmes.bandaMorta", 120, 8, 0, kEntrada),
    U16("alarmes.atraso", 124, 8, 0, kEntrada),
    Flags("alarmes.habilitacao", 126, 8, 0, kEntrada),
    Bool("objetosAI", 240, 8),
    Bool("objetosBI", 248, 8),
    Bool("interfaceZEB", 256),
    Byte("numBlocosZEB", 257),
    Byte("instanciaZEB", 258),
    Date("feriados", 260, 20),
    Date("horarioVeraoIni", 300),
    Date("horarioVeraoFim", 304),
    Code("tipoAO", 308, 4),
    Code("polaridadeSaida", 312, 6),
    Bool("objetosAO", 320, 4),
    Bool("objetosBO", 324, 6),
    Texto("senhaWeb", 332, 16),
    Texto("localInstalacao", 348, 32),
    U32("bacnetApduRetries", 384),
    U32("bacnetApduTimeout", 388),
    Byte("bacnetNotifPriority", 392, 3),
    Flags("bacnetAckRequired", 395),
    Byte("modbusRetries", 396),
    U16("modbusTimeout", 398),
};

// The size is modbusTimeout at 398 plus two bytes. The CRC at 44 falls between the device name and
// senhaIHM at 48, so no item may use that space.
constexpr Layout kLayouts[] = {{"versão 1", 400, 44, kV1}};

// One element per version, holding an index into kLayouts.
constexpr std::uint8_t kVersoes[] = {0};

constexpr Modelo kModelo{"DorvaETH", "1.01", kCampos, kLayouts, kVersoes};

} // namespace

// Static because the constructor calls it to initialize the Registro base, before the record
// exists.
const equip::Modelo& DorvaETH_Configs::Tabela() {
    return kModelo;
}

} // namespace dorvaeth
