#include "EditTexto.h"

#include <QMimeData>
#include <QTextDocument>
#include <QUrl>

namespace widgets {

namespace {

// Markup read for its text only: an image or a style sheet it names is never opened.
class DocumentoSemRecursos : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

bool TemTextoSimples(const QMimeData* dados) {
    // Qt would read a list of files as text too: it is not text the user copied.
    return dados != nullptr && dados->hasFormat(QStringLiteral("text/plain"));
}

bool TemTextoColavel(const QMimeData* dados) {
    return TemTextoSimples(dados) || (dados != nullptr && dados->hasHtml());
}

QString TextoColavel(const QMimeData* dados) {
    if (TemTextoSimples(dados))
        return dados->text();
    if (dados == nullptr || !dados->hasHtml())
        return {};
    DocumentoSemRecursos documento;
    documento.setHtml(dados->html());
    QString texto = documento.toPlainText();
    // A picture of the markup stands in the text as one object character.
    texto.remove(QChar::ObjectReplacementCharacter);
    return texto;
}

} // namespace widgets
