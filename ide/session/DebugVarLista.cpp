/*
 * Reads a list file into value=text lines and looks a value up by scanning them from the top, so
 * the first matching line wins.
 */
#include "DebugVarLista.h"

#include <TextoAnsi.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

bool DebugVarLista::Carregar(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    // Text files are decoded by BOM, else as UTF-8 when valid, else as Windows-1252.
    QString texto;
    if (auto bom = QStringConverter::encodingForData(dados)) {
        QStringDecoder d(*bom);
        texto = d(dados);
    } else {
        // Stateless makes a sequence cut off at the end of the file count as an error too.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        texto = utf8(dados);
        if (utf8.hasError())
            texto = DeAnsi(dados);
    }
    if (!texto.isEmpty() && texto.front() == QChar(0xFEFF))
        texto.remove(0, 1);
    linhas_ = texto.split(QRegularExpression("\r\n|\n|\r"));
    if (!linhas_.isEmpty() && linhas_.back().isEmpty())
        linhas_.removeLast();
    return true;
}

QString DebugVarLista::Traduzir(const QString& valor) const {
    for (const QString& linha : linhas_) {
        const qsizetype igual = linha.indexOf('=');
        if (igual < 0)
            continue;
        if (linha.left(igual).compare(valor, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1) + " (" + valor + ")";
    }
    return valor;
}
