// Vesna: 18 universal inputs, 8 analog inputs, 16 digital outputs, 8 analog outputs.
// Layouts: A version 1, B version 2, C version 3, D versions 4 to 7.

#include "Vesna_Configs.h"

namespace vesna {

namespace {

using namespace equip;
using namespace equip::tab;

// The counts are those of the largest layout, so older layouts place fewer elements or none: A and
// B hold four of the eight tipoAO and no filtroPulso. objetosAI has 26 elements because it joins
// the 18 NTC inputs (0 to 17) and the 8 analog inputs (18 to 25).
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 18, 0),
    Inteiro("tipoAI", 8, 2),
    Inteiro("polaridadeEntrada", 18, 0),
    Real("ntcOffset", 18, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 8, 2),
    Inteiro("polaridadeSaida", 16, 0),
    Texto("bacnetDeviceName", "Vesna"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    SenhaTexto("senhaWeb", Senha::Web),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("objetosAI", 26, 1),
    Inteiro("objetosBI", 18, 1),
    Inteiro("objetosAO", 8, 1),
    Inteiro("objetosBO", 16, 1),
    Inteiro("filtroPulso", 4, 10),
};

// Just the first four tipoAO are stored, at 48 to 51; polaridadeSaida follows at 56. The CRC at
// 208 sits between senhaWeb, which ends at 207, and bacnetDeviceName at 212.
constexpr ItemLayout kA[] = {
    Date("feriados", 0, 20),
    Date("horarioVeraoIni", 40),
    Date("horarioVeraoFim", 44),
    Code("tipoAO", 48, 4),
    Code("polaridadeSaida", 56, 16),
    F32("ntcOffset", 72, 18),
    Code("tipoEntrada", 144, 18),
    Code("tipoAI", 162, 8),
    Code("polaridadeEntrada", 172, 18),
    Texto("senhaWeb", 192, 16),
    Texto("bacnetDeviceName", 212, 32),
    Texto("localInstalacao", 248, 32),
    U16("modbusAtraso", 282),
    Byte("modbusRetries", 284),
    U16("modbusTimeout", 286),
    U32("bacnetApduRetries", 288),
    U32("bacnetApduTimeout", 292),
    Byte("bacnetNotifPriority", 296, 3),
    Flags("bacnetAckRequired", 299),
};

// Same as A up to modbusAtraso, then the Modbus retries and timeout go to the end: modbusRetries
// moves from 284 to 296 and bacnetApduRetries from 288 to 284. Size and CRC offset equal those of
// A, so the version number is what tells the two apart.
constexpr ItemLayout kB[] = {
    Date("feriados", 0, 20),
    Date("horarioVeraoIni", 40),
    Date("horarioVeraoFim", 44),
    Code("tipoAO", 48, 4),
    Code("polaridadeSaida", 56, 16),
    F32("ntcOffset", 72, 18),
    Code("tipoEntrada", 144, 18),
    Code("tipoAI", 162, 8),
    Code("polaridadeEntrada", 172, 18),
    Texto("senhaWeb", 192, 16),
    Texto("bacnetDeviceName", 212, 32),
    Texto("localInstalacao", 248, 32),
    U16("modbusAtraso", 282),
    U32("bacnetApduRetries", 284),
    U32("bacnetApduTimeout", 288),
    Byte("bacnetNotifPriority", 292, 3),
    Flags("bacnetAckRequired", 295),
    Byte("modbusRetries", 296),
    U16("modbusTimeout", 298),
};

// tipoAO grows to eight elements, the BACnet object enables come in, and localInstalacao is gone.
// The 24 bytes of objetosBO and objetosAO move ntcOffset from 72 to 96. The Modbus settings are
// back before the APDU ones, as in A.
constexpr ItemLayout kC[] = {
    Date("feriados", 0, 20),         Date("horarioVeraoIni", 40),        Date("horarioVeraoFim", 44),
    Code("tipoAO", 48, 8),           Code("polaridadeSaida", 56, 16),    Bool("objetosBO", 72, 16),
    Bool("objetosAO", 88, 8),        F32("ntcOffset", 96, 18),           Code("tipoEntrada", 168, 18),
    Code("tipoAI", 186, 8),          Code("polaridadeEntrada", 196, 18), Bool("objetosAI", 216, 26),
    Bool("objetosBI", 244, 18),      Texto("senhaWeb", 264, 16),         Texto("bacnetDeviceName", 284, 32),
    U16("modbusAtraso", 318),        Byte("modbusRetries", 320),         U16("modbusTimeout", 322),
    U32("bacnetApduRetries", 324),   U32("bacnetApduTimeout", 328),      Byte("bacnetNotifPriority", 332, 3),
    Flags("bacnetAckRequired", 335),
};

// C with four 16-bit pulse filters at 264. Their 8 bytes shift the rest: senhaWeb from 264 to 272,
// the CRC from 280 to 288, the block from 336 to 344.
constexpr ItemLayout kD[] = {
    Date("feriados", 0, 20),
    Date("horarioVeraoIni", 40),
    Date("horarioVeraoFim", 44),
    Code("tipoAO", 48, 8),
    Code("polaridadeSaida", 56, 16),
    Bool("objetosBO", 72, 16),
    Bool("objetosAO", 88, 8),
    F32("ntcOffset", 96, 18),
    Code("tipoEntrada", 168, 18),
    Code("tipoAI", 186, 8),
    Code("polaridadeEntrada", 196, 18),
    Bool("objetosAI", 216, 26),
    Bool("objetosBI", 244, 18),
    U16("filtroPulso", 264, 4),
    Texto("senhaWeb", 272, 16),
    Texto("bacnetDeviceName", 292, 32),
    U16("modbusAtraso", 326),
    Byte("modbusRetries", 328),
    U16("modbusTimeout", 330),
    U32("bacnetApduRetries", 332),
    U32("bacnetApduTimeout", 336),
    Byte("bacnetNotifPriority", 340, 3),
    Flags("bacnetAckRequired", 343),
};

// kVersoes refers to these rows by position, so a new layout goes at the end; one put in between
// would shift the versions after it.
constexpr Layout kLayouts[] = {
    {"A", 300, 208, kA},
    {"B", 300, 208, kB},
    {"C", 336, 280, kC},
    {"D", 344, 288, kD},
};

// Entry v - 1 is the layout index of version v. Versions 4 to 7 share D: version 5 reads entry 4
// and gets index 3. These versions still differ in the dialog, which offers more input types in 5
// and in 7.
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 3, 3, 3, 3};

constexpr Modelo kModelo{"Vesna", "1.11", kCampos, kLayouts, kVersoes};

} // namespace

// The record's constructor needs the table before the object is built, hence a static method. The
// reference points to a constant with static storage.
const equip::Modelo& Vesna_Configs::Tabela() {
    return kModelo;
}

} // namespace vesna
