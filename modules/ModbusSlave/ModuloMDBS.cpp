/*
 * Holds the module's rules for block values outside the table itself: register counts per type,
 * defaults for a new block, checks of limit texts, and the choice of debug dialog. Most of these
 * look the block's "type" up in kTipos, whose register counts the build also uses for the room
 * displays. DialogoDoBloco decides which dialog fits a block, and BlocoForcado relies on that
 * choice to know where the forced flag is. Compilar hands the blocks to a fresh Compilador.
 */
#include "ModuloMDBS.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Compilador.h"
#include "NumerosModulo.h"
#include "TipoVar.h"

namespace mdbs {

namespace {

const QString kSecao = QStringLiteral("mdbs");

struct TipoPadrao {
    const char* tipo;
    int registros;
    int tipoVar; // tvFloat: real limits; tvInvalido: no limits
};

// The first nine rows repeat the names and register counts of KyBloco, and the last two must equal
// what AddBlocoZEB and AddBlocoZEBTOUCH lay out: 4 * 2 + 2 * 12 + 1 = 33 and 12 * 2 + 3 = 27. A
// change in one place needs the same change in the other.
constexpr std::array<TipoPadrao, 11> kTipos{{
    {"bit", 1, tvBit},
    {"u8", 1, tvU8},
    {"s8", 1, tvS8},
    {"u16", 1, tvU16},
    {"s16", 1, tvS16},
    {"u32", 2, tvU32},
    {"s32", 2, tvS32},
    {"float", 2, tvFloat},
    {"schedule", 12, tvInvalido},
    {"zeb", 33, tvInvalido},
    {"zebtouch", 27, tvInvalido},
}};

// What a new float register may be written with.
constexpr const char* kMinimoFloat = "-999999999";
constexpr const char* kMaximoFloat = "999999999";

const TipoPadrao* Tipo(const QString& tipo) {
    for (const TipoPadrao& t : kTipos)
        if (tipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

using V = DialogoDebug::Valor;
// DialogoDoBloco picks rows by index: 0 to 3 for config blocks, 4 to 7 for the others, each in the
// order bit, float, s16, s32, and 8 for the schedule. Reordering the rows would open the wrong
// dialog.
constexpr std::array<DialogoDebug, 9> kDialogos{{
    {"TFormMDBSDebugCFGBOOL", "Forçar CFG BOOL", V::Bool, 1, 0},
    {"TFormMDBSDebugCFGFLOAT", "Forçar CFG FLOAT", V::Float, 1, 0},
    {"TFormMDBSDebugCFGI16", "Forçar CFG I16", V::S16, 1, 0},
    {"TFormMDBSDebugCFGI32", "Forçar CFG I32", V::S32, 1, 0},
    {"TFormMDBSDebugINBOOL", "Forçar IN BOOL", V::Bool, 0, 1},
    {"TFormMDBSDebugINFLOAT", "Forçar IN FLOAT", V::Float, 0, 4},
    {"TFormMDBSDebugINI16", "Forçar IN I16", V::S16, 0, 2},
    {"TFormMDBSDebugINI32", "Forçar IN I32", V::S32, 0, 4},
    {"TFormMDBSDebugSCHEDULE", "Forçar SCHEDULE", V::Bool, 4, 5},
}};

} // namespace

// A missing value comes back as an empty string, so a test against "y" treats it as not set.
QString Padrao(LeituraEscritaModuloGenerica& bloco, const QString& nome) {
    QString valor;
    if (!bloco.GetDefaultParamModulo(kSecao, nome, valor))
        return {};
    return valor;
}

int RegistrosDoTipo(const QString& tipo) {
    const TipoPadrao* t = Tipo(tipo);
    return t != nullptr ? t->registros : 0;
}

// The last start address that keeps the whole block in the map, in step with LerEndereco: 9999 -
// 33 + 1 = 9967 for "zeb". An unknown type counts as one register.
int RegistroInicialMaximo(const QString& tipo) {
    return kRegistroMaximo - std::max(RegistrosDoTipo(tipo), 1) + 1;
}

// An empty result means the text is acceptable or the type has no limits to check; otherwise it is
// the message to show.
QString ErroLimite(const QString& tipo, const QString& texto, const QString& campo) {
    const TipoPadrao* t = Tipo(tipo);
    if (t == nullptr)
        return {};
    if (t->tipoVar == tvFloat) {
        double v = 0;
        // Either separator, whatever the machine's locale: what the build reads.
        return kit::TextoParaReal(texto, v) ? QString()
                                            : QStringLiteral("'%1' não é um número real válido.").arg(texto);
    }
    const auto faixa = FaixaTipoVar(t->tipoVar);
    // Bits leave here too, because the build fixes their range at 0 to 1 without reading a limit
    // text.
    if (!faixa || t->tipoVar == tvBit)
        return {};
    qint64 v = 0;
    // A minimum of 0 marks an unsigned type. Its text is parsed in 64 bits because 4294967295,
    // valid for u32, does not fit the 32-bit range used for signed types.
    const bool semSinal = faixa->minimo == 0;
    if (semSinal ? !kit::TextoParaInteiro(texto, v)
                 : !kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, v))
        return semSinal ? QStringLiteral("'%1' não é um número válido.").arg(texto)
                        : QStringLiteral("'%1' não é um número inteiro válido.").arg(texto);
    if (v < faixa->minimo || v > faixa->maximo)
        return QStringLiteral("%1 deve estar entre %2 e %3.")
            .arg(campo)
            .arg(faixa->minimo)
            .arg(faixa->maximo);
    return {};
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, std::uint16_t& proximoEndereco) {
    const QString tipo = Padrao(bloco, QStringLiteral("type"));
    const QString escrita = Padrao(bloco, QStringLiteral("write"));
    bloco.SetValorParamModulo(kSecao, QStringLiteral("address"), QString::number(proximoEndereco));
    // The caller's counter moves past the registers of this block: a "zeb" placed at 0 sends the
    // next block to 33. An unknown type adds 0, so the next block gets the same address.
    proximoEndereco = static_cast<std::uint16_t>(proximoEndereco + RegistrosDoTipo(tipo));
    bloco.SetValorParamModulo(kSecao, QStringLiteral("description"), QString());
    bloco.SetValorParamModulo(kSecao, QStringLiteral("name"), QString());
    const TipoPadrao* t = Tipo(tipo);
    // Read-only blocks and unknown types get no limits, in line with KyBloco::Ler, which does not
    // ask a read-only block for them.
    if (escrita != QLatin1String("y") || t == nullptr)
        return;
    if (const auto faixa = FaixaTipoVar(t->tipoVar)) {
        bloco.SetValorParamModulo(kSecao, QStringLiteral("min_val"), QString::number(faixa->minimo));
        bloco.SetValorParamModulo(kSecao, QStringLiteral("max_val"), QString::number(faixa->maximo));
    } else if (t->tipoVar == tvFloat) {
        bloco.SetValorParamModulo(kSecao, QStringLiteral("min_val"), QString::fromLatin1(kMinimoFloat));
        bloco.SetValorParamModulo(kSecao, QStringLiteral("max_val"), QString::fromLatin1(kMaximoFloat));
    }
}

const DialogoDebug* DialogoDoBloco(LeituraEscritaModuloGenerica& bloco) {
    const QString tipo = Padrao(bloco, QStringLiteral("type"));
    // Tested before "write" and "config", so a schedule gets its dialog whatever those two say.
    if (tipo == QLatin1String("schedule"))
        return &kDialogos[8];
    if (Padrao(bloco, QStringLiteral("write")) != QLatin1String("y"))
        return nullptr;
    const QString config = Padrao(bloco, QStringLiteral("config"));
    // Start of the group in kDialogos; the type's position is added to it. A writable float with
    // config "n" gives 4 + 1 = 5, the IN FLOAT row. Types outside the four names, such as u8 or
    // "zeb", have no dialog.
    int base;
    if (config == QLatin1String("y"))
        base = 0;
    else if (config == QLatin1String("n"))
        base = 4;
    else
        return nullptr;
    const char* const tipos[] = {"bit", "float", "s16", "s32"};
    for (int i = 0; i < 4; ++i)
        if (tipo == QLatin1String(tipos[i]))
            return &kDialogos[static_cast<std::size_t>(base + i)];
    return nullptr;
}

bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) {
    const DialogoDebug* d = DialogoDoBloco(bloco);
    bool forcado = false;
    // No dialog means no known offset, and a failed read tells nothing, so both count as not
    // forced.
    if (d == nullptr || !debug.LerBool(d->offsetForcado, &forcado))
        return false;
    return forcado;
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    // A new object per build starts with an empty map and falhou_ clear, so nothing carries over
    // from an earlier build.
    return Compilador(erros).Compilar(blocos, codigo);
}

} // namespace mdbs
