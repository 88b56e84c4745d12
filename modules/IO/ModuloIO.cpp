/*
 * Ties a block to one of five input and output kinds and checks it against the equipment's point
 * lists. The kind text read from the block picks a row of a constant table, and that row supplies
 * the list name, the point parameter and the forced-flag offset the other functions work with.
 * Refusals come back as error texts, an empty one meaning accepted, so the caller decides how to
 * refuse.
 */
#include "ModuloIO.h"

#include <array>

#include "EquipLista.h"
#include "ForcadoIO.h"
#include "LeituraEscritaModuloDebugGenerica.h"
#include "LeituraEscritaModuloGenerica.h"
#include "NumerosModulo.h"

namespace io {

namespace {
// AcharTipo hands out pointers into this table, which stay valid because it is constant and
// static.
const std::array<TipoIO, 5> kTipos = {{
    {"ai", "IO_AI", "INPUT", kForcadoAI},
    {"bi", "IO_BI", "INPUT", kForcadoBI},
    {"ao", "IO_AO", "OUTPUT", -1},
    {"bo", "IO_BO", "OUTPUT", -1},
    {"pulse", "IO_PULSE", "INPUT", kForcadoPULSE},
}};
} // namespace

const TipoIO* AcharTipo(const QString& tipo) {
    for (const TipoIO& t : kTipos)
        if (tipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

QString LerTipo(LeituraEscritaModuloGenerica& bloco) {
    QString tipo;
    if (!bloco.GetDefaultParamModulo(QString::fromLatin1(kId), QStringLiteral("type"), tipo))
        return {};
    return tipo;
}

namespace {
// The controller's points of that kind; null when it has none.
EquipLista* ListaDoTipo(LeituraEscritaModuloGenerica& bloco, const TipoIO* tipo) {
    // The list pointer can still be null after a successful call, so callers test the pointer
    // alone.
    EquipLista* lista = nullptr;
    if (tipo == nullptr || !bloco.GetListaEquipamento(QString::fromLatin1(tipo->lista), lista))
        return nullptr;
    return lista;
}
} // namespace

int PontoGuardado(LeituraEscritaModuloGenerica& bloco, const TipoIO* tipo) {
    QString texto;
    if (tipo == nullptr || !bloco.GetValorParam(QString::fromLatin1(tipo->parametro), texto))
        return 0;
    // The upper bound passed, 1 << 30, fits an int, so the cast back loses nothing.
    qint64 ponto = 0;
    return kit::TextoParaInteiroEntre(texto.trimmed(), 1, 1 << 30, ponto) ? static_cast<int>(ponto) : -1;
}

QString BlocoSuportado(LeituraEscritaModuloGenerica& bloco) {
    const TipoIO* tipo = AcharTipo(LerTipo(bloco));
    EquipLista* lista = ListaDoTipo(bloco, tipo);
    if (lista == nullptr)
        return QString::fromUtf8(kErroNaoSuportado);
    const int ponto = PontoGuardado(bloco, tipo);
    // With 8 points in the list, a stored 8 passes and 9 is refused, as is -1 for unreadable text.
    // A block without the parameter (0) passes.
    if (ponto == 0 || (ponto > 0 && ponto <= lista->Count()))
        return {};
    // Named by what the user gave it, else by the point it was bound to.
    const QString id = QString::fromLatin1(kId);
    QString nome, parametro;
    bloco.GetValorParamModulo(id, QStringLiteral("descr"), nome);
    if (nome.trimmed().isEmpty())
        bloco.GetValorParamModulo(id, QStringLiteral("name"), nome);
    bloco.GetValorParam(QString::fromLatin1(tipo->parametro), parametro);
    return QString::fromUtf8(kErroPontoForaDaLista)
        .arg(nome.trimmed(), QString::fromLatin1(tipo->parametro), parametro.trimmed())
        .arg(lista->Count());
}

QString EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const TipoIO* tipo = AcharTipo(LerTipo(bloco));
    const QString id = QString::fromLatin1(kId);
    bloco.SetValorParamModulo(id, QStringLiteral("descr"), QString());
    EquipLista* lista = ListaDoTipo(bloco, tipo);
    if (lista == nullptr)
        return QString::fromUtf8(kErroNaoSuportado);
    // Only the name is taken from the first entry; the point parameter is not written here.
    bloco.SetValorParamModulo(id, QStringLiteral("name"), lista->Item(0));
    return {};
}

bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) {
    const TipoIO* tipo = AcharTipo(LerTipo(bloco));
    // Outputs stop here, before anything is read from the controller, since -1 is not an offset.
    if (tipo == nullptr || tipo->offsetForcado < 0)
        return false;
    return LerForcado(debug, tipo->offsetForcado);
}

} // namespace io
