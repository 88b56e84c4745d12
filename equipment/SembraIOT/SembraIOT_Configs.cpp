// Sembra-IoT: 8 universal inputs, 4 digital outputs, MQTT and web services interface, SMS, an
// ABNT/CODI input. One layout per version 1 to 7.

#include "SembraIOT_Configs.h"

namespace sembraiot {

namespace {

using namespace equip;
using namespace equip::tab;

// One record shape serves the seven versions: name, number of elements and default of each
// setting. The layouts below and the dialog find a setting by this name, so a rename has to be
// made in all of them. A default of 0 in the date settings is the empty date, and 7 in
// bacnetAckRequired sets its three low bits. senhaWeb and smsSenhaEscrita name a kind of password
// instead of a text, since the default passwords arrive through the record's constructor.
constexpr DefCampo kCampos[] = {
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 8, 0),
    Inteiro("polaridadeEntrada", 8, 0),
    Real("ntcOffset", 8, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("polaridadeSaida", 4, 0),
    Texto("bacnetDeviceName", "Sembra-IoT"),
    Inteiro("modbusAtraso", 1, 50),
    Inteiro("modbusRetries", 1, 2),
    Inteiro("modbusTimeout", 1, 2000),
    SenhaTexto("senhaWeb", Senha::Web),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
    Inteiro("objetosBI", 8, 1),
    Inteiro("objetosAI", 8, 1),
    Inteiro("objetosBO", 4, 1),
    SenhaTexto("smsSenhaEscrita", Senha::Sms),
    Texto("smsNomeDispositivo", "Tarko"),
    Inteiro("codiProtocolo", 1, 0),
    Real("codiEscalaAtiva", 1, 1.0f),
    Real("codiEscalaReativa", 1, 1.0f),
    Inteiro("mqttInterface", 1, 0),
    Inteiro("filtroPulso", 8, 10),
    Inteiro("websInterface", 1, 0),
};

// Versions 1 to 6 keep the inputs, dates and outputs at the same places.
#define SEMBRA_PONTOS_1_A_6                                                                                  \
    Code("polaridadeEntrada", 48, 8), Code("tipoEntrada", 8, 8), F32("ntcOffset", 16, 8),                    \
        Bool("objetosAI", 56, 8), Bool("objetosBI", 64, 8), Date("horarioVeraoIni", 112),                    \
        Date("horarioVeraoFim", 116), Date("feriados", 72, 20), Code("polaridadeSaida", 120, 4),             \
        Bool("objetosBO", 124, 4)

// An item ties a setting to its byte offset and, where it has several elements or characters, to
// their number. The CRC sits at 128, in the gap between objetosBO and bacnetDeviceName. The last
// item, modbusTimeout, takes bytes 202 and 203, which gives the 204 bytes stated in kLayouts.
constexpr ItemLayout kV1[] = {
    SEMBRA_PONTOS_1_A_6,
    Texto("bacnetDeviceName", 132, 32),
    Texto("senhaWeb", 168, 16),
    U16("modbusAtraso", 184),
    U32("bacnetApduRetries", 188),
    U32("bacnetApduTimeout", 192),
    Byte("bacnetNotifPriority", 196, 3),
    Flags("bacnetAckRequired", 199),
    Byte("modbusRetries", 200),
    U16("modbusTimeout", 202),
};

// The SMS password (8 bytes) and device name (16) come in at 132 and push what follows 24 bytes
// up: bacnetDeviceName goes from 132 to 156 and the block grows from 204 to 228.
constexpr ItemLayout kV2[] = {
    SEMBRA_PONTOS_1_A_6,
    Texto("smsSenhaEscrita", 132, 8),
    Texto("smsNomeDispositivo", 140, 16),
    Texto("bacnetDeviceName", 156, 32),
    Texto("senhaWeb", 192, 16),
    U16("modbusAtraso", 208),
    U32("bacnetApduRetries", 212),
    U32("bacnetApduTimeout", 216),
    Byte("bacnetNotifPriority", 220, 3),
    Flags("bacnetAckRequired", 223),
    Byte("modbusRetries", 224),
    U16("modbusTimeout", 226),
};

// The CODI settings take the place of the CRC at 128, so the CRC and all that follows move up by
// 12: the CRC from 128 to 140, smsSenhaEscrita from 132 to 144.
constexpr ItemLayout kV3[] = {
    SEMBRA_PONTOS_1_A_6,
    Code("codiProtocolo", 128),
    F32("codiEscalaAtiva", 132),
    F32("codiEscalaReativa", 136),
    Texto("smsSenhaEscrita", 144, 8),
    Texto("smsNomeDispositivo", 152, 16),
    Texto("bacnetDeviceName", 168, 32),
    Texto("senhaWeb", 204, 16),
    U16("modbusAtraso", 220),
    U32("bacnetApduRetries", 224),
    U32("bacnetApduTimeout", 228),
    Byte("bacnetNotifPriority", 232, 3),
    Flags("bacnetAckRequired", 235),
    Byte("modbusRetries", 236),
    U16("modbusTimeout", 238),
};

// Same places as version 3 plus mqttInterface at 142. That byte lies between the CRC at 140 and
// the SMS password at 144, so the block stays at 240 bytes and two bytes are left for the CRC.
constexpr ItemLayout kV4[] = {
    SEMBRA_PONTOS_1_A_6,
    Code("codiProtocolo", 128),
    F32("codiEscalaAtiva", 132),
    F32("codiEscalaReativa", 136),
    Code("mqttInterface", 142),
    Texto("smsSenhaEscrita", 144, 8),
    Texto("smsNomeDispositivo", 152, 16),
    Texto("bacnetDeviceName", 168, 32),
    Texto("senhaWeb", 204, 16),
    U16("modbusAtraso", 220),
    U32("bacnetApduRetries", 224),
    U32("bacnetApduTimeout", 228),
    Byte("bacnetNotifPriority", 232, 3),
    Flags("bacnetAckRequired", 235),
    Byte("modbusRetries", 236),
    U16("modbusTimeout", 238),
};

// The eight filter bytes go in at 140, before the CRC, and shift the rest by 8: the CRC from 140
// to 148, mqttInterface from 142 to 150, the block from 240 to 248.
constexpr ItemLayout kV5[] = {
    SEMBRA_PONTOS_1_A_6,
    Code("codiProtocolo", 128),
    F32("codiEscalaAtiva", 132),
    F32("codiEscalaReativa", 136),
    Byte("filtroPulso", 140, 8),
    Code("mqttInterface", 150),
    Texto("smsSenhaEscrita", 152, 8),
    Texto("smsNomeDispositivo", 160, 16),
    Texto("bacnetDeviceName", 176, 32),
    Texto("senhaWeb", 212, 16),
    U16("modbusAtraso", 228),
    U32("bacnetApduRetries", 232),
    U32("bacnetApduTimeout", 236),
    Byte("bacnetNotifPriority", 240, 3),
    Flags("bacnetAckRequired", 243),
    Byte("modbusRetries", 244),
    U16("modbusTimeout", 246),
};

// Versions 6 and 7 hold the same fields from the CODI protocol on.
#define SEMBRA_RESTO_6_E_7                                                                                   \
    Code("codiProtocolo", 128), F32("codiEscalaAtiva", 132), F32("codiEscalaReativa", 136),                  \
        Byte("filtroPulso", 140, 8), Code("mqttInterface", 150), Texto("smsSenhaEscrita", 152, 8),           \
        Texto("smsNomeDispositivo", 160, 16), Code("websInterface", 176),                                    \
        Texto("bacnetDeviceName", 180, 32), Texto("senhaWeb", 216, 16), U16("modbusAtraso", 232),            \
        U32("bacnetApduRetries", 236), U32("bacnetApduTimeout", 240), Byte("bacnetNotifPriority", 244, 3),   \
        Flags("bacnetAckRequired", 247), Byte("modbusRetries", 248), U16("modbusTimeout", 250)

// websInterface at 176 moves bacnetDeviceName and what follows up by 4. The CRC lies before it and
// stays at 148.
constexpr ItemLayout kV6[] = {SEMBRA_PONTOS_1_A_6, SEMBRA_RESTO_6_E_7};

// Same size and CRC place as version 6, but the points before byte 120 are reordered, except
// objetosAI and objetosBI: polaridadeEntrada goes from 48 to 8, tipoEntrada from 8 to 16, feriados
// from 72 to 80. With equal sizes, the version number is what tells the two layouts apart.
constexpr ItemLayout kV7[] = {
    Code("polaridadeEntrada", 8, 8), Code("tipoEntrada", 16, 8), F32("ntcOffset", 24, 8),
    Bool("objetosAI", 56, 8),        Bool("objetosBI", 64, 8),   Date("horarioVeraoIni", 72),
    Date("horarioVeraoFim", 76),     Date("feriados", 80, 20),   Code("polaridadeSaida", 120, 4),
    Bool("objetosBO", 124, 4),       SEMBRA_RESTO_6_E_7,
};

#undef SEMBRA_PONTOS_1_A_6
#undef SEMBRA_RESTO_6_E_7

// Name, block size in bytes, offset of the CRC and items. An item added or moved above may change
// the size and the CRC offset here too.
constexpr Layout kLayouts[] = {
    {"1", 204, 128, kV1}, {"2", 228, 128, kV2}, {"3", 240, 140, kV3}, {"4", 240, 140, kV4},
    {"5", 248, 148, kV5}, {"6", 252, 148, kV6}, {"7", 252, 148, kV7},
};

// Entry v - 1 holds the index in kLayouts for version v: version 3 reads entry 2 and gets layout
// "3".
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 3, 4, 5, 6};

constexpr Modelo kModelo{"SembraIOT", "1.09", kCampos, kLayouts, kVersoes};

} // namespace

// Static, because the record's constructor passes the table to its base class before the object is
// built. The table is a compile-time constant, so the reference stays valid after the call.
const equip::Modelo& SembraIOT_Configs::Tabela() {
    return kModelo;
}

} // namespace sembraiot
