/*
 * Reads the stored texts of an MQTT block for its pages and turns them into numbers or list
 * indexes. ItemPagina builds on NumeroPagina, and both count on ValorPagina to keep an absent
 * value apart from an empty one.
 */
#include "PaginaMQTT.h"

#include <algorithm>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloMQTT.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace mqtt {

QString ValorPagina(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString v;
    if (!bloco.GetValorParamModulo(Modulo(), QLatin1String(nome), v))
        return {};
    // A null text means absent to the callers, so a value that is present must not come back null.
    return v.isNull() ? QStringLiteral("") : v;
}

bool NumeroPagina(const QString& texto, qint64 minimo, qint64 maximo, qint64 padrao, qint64& valor) {
    if (texto.isNull()) {
        valor = padrao;
        return true;
    }
    qint64 n = 0;
    if (!kit::TextoParaInteiro(texto, n))
        return false;
    valor = std::clamp(n, minimo, maximo);
    return true;
}

bool ItemPagina(const QString& texto, int itens, int padrao, int& indice) {
    qint64 n = 0;
    // The limits reach one step past each end of the list: with 3 entries, a stored 7 is cropped
    // to 3, which the next test sees as outside and replaces with `padrao`.
    if (!NumeroPagina(texto, -1, itens, padrao, n))
        return false;
    indice = n >= 0 && n < itens ? static_cast<int>(n) : padrao;
    return true;
}

void AvisoPagina(QWidget* pagina, const QString& texto) {
    kit::MostrarMensagem(pagina, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), texto);
}

} // namespace mqtt
