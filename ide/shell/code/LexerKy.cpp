/*
 * Colours source text in a QScintilla editor: comments, quoted text, numbers and reserved words.
 * The constructor fills the word set once; styleText then scans the range it is asked for and
 * gives every byte a style. A block comment that spans lines is carried in Scintilla's line state,
 * which each call reads from the line before its first and writes for the lines it finishes.
 */
#include "LexerKy.h"

#include <QColor>

#include <Qsci/qsciscintilla.h>

#include "PalavrasReservadas.h"

namespace {

// The line state carried to the next line: inside a "/*" comment.
constexpr int kEmComentario = 1;

// The point counts, so "1.5" and "a.b" are each one word. Bytes of non-ASCII UTF-8 characters do
// not.
bool CaractereIdentificador(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

} // namespace

LexerKy::LexerKy(QObject* pai) : QsciLexerCustom(pai) {
    // Stored in lower case and looked up in lower case, so letter case does not matter.
    for (const std::string& p : PalavrasReservadas())
        palavras_.insert(QByteArray::fromStdString(p).toLower());
}

QString LexerKy::description(int estilo) const {
    switch (estilo) {
    case Padrao:
        return QStringLiteral("Padrão");
    case Comentario:
        return QStringLiteral("Comentário");
    case Texto:
        return QStringLiteral("Texto");
    case Numero:
        return QStringLiteral("Número");
    case PalavraReservada:
        return QStringLiteral("Palavra reservada");
    default:
        return QString();
    }
}

QColor LexerKy::defaultColor(int estilo) const {
    switch (estilo) {
    case Comentario:
        return QColor(0x00, 0x80, 0x00);
    case Texto:
        return QColor(0x80, 0x00, 0x00);
    case PalavraReservada:
        return QColor(0x00, 0x00, 0xFF);
    default:
        return QColor(Qt::black);
    }
}

void LexerKy::styleText(int inicio, int fim) {
    QsciScintilla* ed = editor();
    if (!ed || fim <= inicio)
        return;
    // Always from a line's start, with the state the line before left.
    int linha = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, inicio));
    inicio = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, linha));
    // The first line has none before it and starts outside a comment.
    bool emComentario =
        linha > 0 && (ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, linha - 1) & kEmComentario) != 0;
    QByteArray b = ed->bytes(inicio, fim);
    const qsizetype n = fim - inicio;
    if (b.size() > n)
        b.truncate(n); // the trailing NUL
    startStyling(inicio);

    qsizetype k = 0;
    // Styles from k up to but not including ate, then moves k there, so the runs follow each other
    // without gaps.
    const auto estilizar = [&](qsizetype ate, int estilo) {
        setStyling(static_cast<int>(ate - k), estilo);
        k = ate;
    };
    while (k < n) {
        qsizetype fimLinha = b.indexOf('\n', k);
        // Includes the line break; a last line without one ends at n.
        fimLinha = fimLinha < 0 ? n : fimLinha + 1;
        qsizetype fimTexto = fimLinha; // before the line break
        while (fimTexto > k && (b[fimTexto - 1] == '\n' || b[fimTexto - 1] == '\r'))
            --fimTexto;
        while (k < fimLinha) {
            const char c = b[k];
            const char d = k + 1 < n ? b[k + 1] : '\0';
            if (emComentario) {
                const qsizetype p = b.indexOf("*/", k);
                if (p >= 0 && p < fimLinha) {
                    estilizar(p + 2, Comentario);
                    emComentario = false;
                } else {
                    estilizar(fimLinha, Comentario);
                }
            } else if (c == '/' && d == '/') {
                estilizar(fimLinha, Comentario);
            } else if (c == '/' && d == '*') {
                estilizar(k + 2, Comentario);
                emComentario = true;
            } else if (c == '"') {
                const qsizetype p = b.indexOf('"', k + 1);
                // An unclosed quote ends before the line break and does not run into the next
                // line.
                estilizar(p >= 0 && p < fimTexto ? p + 1 : fimTexto, Texto);
            } else if (CaractereIdentificador(c)) {
                qsizetype p = k;
                while (p < fimTexto && CaractereIdentificador(b[p]))
                    ++p;
                const QByteArray palavra = b.mid(k, p - k);
                int estilo = Padrao;
                // The first character decides: "12ab" is a number as a whole.
                if (c >= '0' && c <= '9')
                    estilo = Numero;
                else if (palavras_.contains(palavra.toLower()))
                    estilo = PalavraReservada;
                estilizar(p, estilo);
            } else {
                estilizar(k + 1, Padrao);
            }
        }
        // Only a line whose break lies in the range gets its state written.
        if (fimLinha <= n && fimLinha > 0 && b[fimLinha - 1] == '\n')
            ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, linha, emComentario ? kEmComentario : 0);
        ++linha;
    }
}
