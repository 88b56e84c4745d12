#pragma once

// The BACnet server module's rules apart from its pages: identity, object kinds and subtypes, the
// values of a new block with their counters, the build of the module table and where a running
// block keeps its forced flag.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace bacs {

inline constexpr const char* kId = "bacs";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "BACnet Server", "1.24", 0x177};

inline constexpr int kInstanciaMaxima = 9999;
// Notification classes of the server: 0 to 15.
inline constexpr int kClasseMaxima = 15;
// An output's delay before its alarm, in seconds, as the library's output blocks declare it.
inline constexpr int kAtrasoMaximo = 3600;
// A notification class's destination count is one byte of the table.
inline constexpr int kDestinosMaximo = 255;
// The value-type byte of a touch room display mode.
inline constexpr std::uint8_t kTipoValorModo = 5;

// BACnet object types of the kinds.
enum TipoObjetoBACS : std::uint8_t {
    kAnalogValue = 2,
    kBinaryValue = 5,
    kCalendar = 6,
    kNotificationClass = 15,
    kSchedule = 17,
    kTrendLog = 20,
};

enum SubtipoBACS : std::uint8_t {
    kIn = 0,
    kCfg = 1,
    kOut = 2,
    kBin1 = 3,
    kFloat1 = 4,
    kBin2 = 5,
    kRef = 6,
    kRefCfg = 7,
    kExtBin = 8,
};

// The type number of a kind ("av" ...), the code of a subtype ("in" ...); -1 for any other text.
int TipoObjeto(const QString& objeto);
int Subtipo(const QString& subtipo);

// The numbers of new objects, from load to unload of the package.
struct ContadoresBACS {
    std::int32_t av = 0;
    std::int32_t bv = 0;
    std::int32_t sch = 0;
    std::int32_t tlog = 0;
    std::int32_t notificacao = 1;
    std::int32_t cal = 0;
};

// The package's own counters.
ContadoresBACS& Contadores();

// The "bacs" values of a newly placed block of its kind, numbered from `contadores`.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, ContadoresBACS& contadores);

// The source of __module_bacs_table into `codigo`, or false with an error line per faulty object.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

// The library definition's "object", "subtype" (empty when absent) and "version" (0 when absent or
// no number).
QString LerObjeto(LeituraEscritaModuloGenerica& bloco);
QString LerSubtipo(LeituraEscritaModuloGenerica& bloco);
int LerVersao(LeituraEscritaModuloGenerica& bloco);

// The offset of the forced flag in a running block's data, -1 for a kind without one. The force
// dialogs and the forced-flag query both use it.
int OffsetForcado(const QString& objeto, const QString& subtipo, int versao);

// Whether the running block is forced; false when it cannot be read.
bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco);

} // namespace bacs
