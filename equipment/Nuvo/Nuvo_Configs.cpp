// Nuvo-PRO: 6 BI/S inputs, 10 digital inputs, 2 analog inputs, 10 digital outputs; no Modbus.
// Versions 1 and 2 share one field layout and differ only in the block size (176 and 173).

#include "Nuvo_Configs.h"

namespace nuvo {

namespace {

using namespace equip;
using namespace equip::tab;

// The two input groups have their own counts: tipoEntrada covers the 6 BI/S inputs and
// polaridadeEntrada the 10 digital ones, so one index does not mean the same input in both.
constexpr DefCampo kCampos[] = {
    Texto("localInstalacao", "Local padrao"),
    Inteiro("bacnetMaxInfoFrames", 1, 1),
    Inteiro("bacnetApduRetries", 1, 3),
    Inteiro("bacnetApduTimeout", 1, 3000),
    Inteiro("tipoEntrada", 6, 0),
    Inteiro("tipoAI", 2, 2),
    Inteiro("polaridadeEntrada", 10, 0),
    Inteiro("feriados", 20, 0),
    Inteiro("polaridadeSaida", 10, 0),
    Texto("bacnetDeviceName", "Nuvo-PRO"),
    Inteiro("horarioVeraoIni", 1, 0),
    Inteiro("horarioVeraoFim", 1, 0),
    Inteiros("bacnetNotifPriority", kPrioridadesNotificacao),
    Inteiro("bacnetAckRequired", 1, 7),
};

// bacnetMaxInfoFrames has its own byte at 44, so this model needs no value fixed on reading. The
// last item, 32 bytes of text from 140, ends at 172, which lies inside both the 176-byte and the
// 173-byte block; that is what lets the two versions share the list.
constexpr ItemLayout kCampos12[] = {
    Texto("localInstalacao", 4, 32),   Byte("bacnetNotifPriority", 40, 3),
    Flags("bacnetAckRequired", 43),    Byte("bacnetMaxInfoFrames", 44),
    U32("bacnetApduRetries", 48),      U32("bacnetApduTimeout", 52),
    Code("tipoEntrada", 56, 6),        Code("tipoAI", 64, 2),
    Code("polaridadeEntrada", 68, 10), Date("feriados", 80, 20),
    Date("horarioVeraoIni", 120),      Date("horarioVeraoFim", 124),
    Code("polaridadeSaida", 128, 10),  Texto("bacnetDeviceName", 140, 32),
};

constexpr Layout kLayouts[] = {
    {"versão 1", 176, 0, kCampos12},
    {"versão 2", 173, 0, kCampos12},
};

// Version 1 is entry 0 and version 2 is entry 1. The rows cannot be merged, because the expected
// block size differs.
constexpr std::uint8_t kVersoes[] = {0, 1};

constexpr Modelo kModelo{"Nuvo", "1.02", kCampos, kLayouts, kVersoes};

} // namespace

const equip::Modelo& Nuvo_Configs::Tabela() {
    return kModelo;
}

} // namespace nuvo
