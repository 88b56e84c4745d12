// Pelin-A: 18 universal inputs, 8 analog inputs, 16 digital outputs, 4 analog outputs.
// Layouts: A version 1, B version 2, C version 3, D versions 4 to 6; the CRC leads every block.

#include "PelinA_Configs.h"

namespace pelina {

namespace {

using namespace equip;
using namespace equip::tab;

// objetosAI has 26 elements because it covers two sets of inputs: 18 universal ones, then the 8
// analog ones that tipoAI describes. objetosBI has 18, for the universal inputs alone. The dialog
// depends on this order when it splits objetosAI between two sets of boxes, so the counts and the
// split must change together.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 18, 0),
    Inteiro("tipoAI", 8, 2),
    Inteiro("polaridadeEntrada", 18, 0),
    Real("ntcOffset", 18, 0.0f),
    Inteiro("feriados", 20, 0),
    Inteiro("tipoAO", 4, 2),
    Inteiro("polaridadeSaida", 16, 0),
    Texto("bacnetDeviceName", "Pelin-A"),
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
    Inteiro("objetosBO", 16, 1),
    Inteiro("objetosAO", 4, 1),
};

// bacnetMaxInfoFrames takes byte 44 and the next item starts at 48, on a 4-byte boundary. The 18
// floats of ntcOffset run from 56 to 128, and the last item ends at 300, the block size.
constexpr ItemLayout kA[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),
    U32("bacnetApduTimeout", 52),
    F32("ntcOffset", 56, 18),
    Code("tipoEntrada", 128, 18),
    Code("tipoAI", 146, 8),
    Code("polaridadeEntrada", 156, 18),
    Date("feriados", 176, 20),
    Date("horarioVeraoIni", 216),
    Date("horarioVeraoFim", 220),
    Code("tipoAO", 224, 4),
    Code("polaridadeSaida", 228, 16),
    Texto("senhaWeb", 244, 16),
    Texto("bacnetDeviceName", 260, 32),
    U16("modbusAtraso", 294),
    Byte("modbusRetries", 296),
    U16("modbusTimeout", 298),
};

// Without the info frames byte, bacnetApduRetries moves down to 44. The items then leave bytes 52
// to 67 uncovered before ntcOffset at 68.
constexpr ItemLayout kB[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    F32("ntcOffset", 68, 18),
    Code("tipoEntrada", 140, 18),
    Code("tipoAI", 158, 8),
    Code("polaridadeEntrada", 168, 18),
    Date("feriados", 188, 20),
    Date("horarioVeraoIni", 228),
    Date("horarioVeraoFim", 232),
    Code("tipoAO", 236, 4),
    Code("polaridadeSaida", 240, 16),
    Texto("senhaWeb", 256, 16),
    Texto("bacnetDeviceName", 272, 32),
    U16("modbusAtraso", 306),
    Byte("modbusRetries", 308),
    U16("modbusTimeout", 310),
};

// The same order as layout B without its 16 uncovered bytes: from ntcOffset on, offsets are 16
// lower, and the size falls from 312 to 296. The two lists are easy to confuse, as they differ in
// nothing else.
constexpr ItemLayout kC[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    F32("ntcOffset", 52, 18),
    Code("tipoEntrada", 124, 18),
    Code("tipoAI", 142, 8),
    Code("polaridadeEntrada", 152, 18),
    Date("feriados", 172, 20),
    Date("horarioVeraoIni", 212),
    Date("horarioVeraoFim", 216),
    Code("tipoAO", 220, 4),
    Code("polaridadeSaida", 224, 16),
    Texto("senhaWeb", 240, 16),
    Texto("bacnetDeviceName", 256, 32),
    U16("modbusAtraso", 290),
    Byte("modbusRetries", 292),
    U16("modbusTimeout", 294),
};

// Follows layout C up to polaridadeEntrada, then adds the object switches in two places. The input
// pair moves feriados from 172 to 220, 48 bytes on; the output pair adds 20 more, so senhaWeb
// moves from 240 to 308. The total shift of 68 gives the size, 296 + 68 = 364.
constexpr ItemLayout kD[] = {
    Texto("localInstalacao", 4, 32),
    Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),
    U32("bacnetApduRetries", 44),
    U32("bacnetApduTimeout", 48),
    F32("ntcOffset", 52, 18),
    Code("tipoEntrada", 124, 18),
    Code("tipoAI", 142, 8),
    Code("polaridadeEntrada", 152, 18),
    Bool("objetosAI", 172, 26),
    Bool("objetosBI", 200, 18),
    Date("feriados", 220, 20),
    Date("horarioVeraoIni", 260),
    Date("horarioVeraoFim", 264),
    Code("tipoAO", 268, 4),
    Code("polaridadeSaida", 272, 16),
    Bool("objetosAO", 288, 4),
    Bool("objetosBO", 292, 16),
    Texto("senhaWeb", 308, 16),
    Texto("bacnetDeviceName", 324, 32),
    U16("modbusAtraso", 358),
    Byte("modbusRetries", 360),
    U16("modbusTimeout", 362),
};

// Only layout A holds the MS/TP max info frames; the others read it as 1.
constexpr FixoNaLeitura kInfoFrames[] = {{"bacnetMaxInfoFrames", 1}};

// Row A has no fixed value because its block supplies bacnetMaxInfoFrames. The row order matters,
// since kVersoes refers to rows by position.
constexpr Layout kLayouts[] = {
    {"A", 300, 0, kA},
    {"B", 312, 0, kB, kInfoFrames},
    {"C", 296, 0, kC, kInfoFrames},
    {"D", 364, 0, kD, kInfoFrames},
};

// Version 5 is entry 4, value 3, so row D. Versions 4 to 6 share a block format, though the dialog
// offers them different input types.
constexpr std::uint8_t kVersoes[] = {0, 1, 2, 3, 3, 3};

// The last argument is a CRC error text that the other models here do not pass.
constexpr Modelo kModelo{"PelinA", "1.08", kCampos, kLayouts, kVersoes, "CRC error"};

} // namespace

const equip::Modelo& PelinA_Configs::Tabela() {
    return kModelo;
}

} // namespace pelina
