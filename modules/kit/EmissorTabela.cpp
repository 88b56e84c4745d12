/*
 * Builds the lines of a table source and appends them to a string list that the caller owns and
 * must keep alive. Names and whole numbers are checked before the append, so a refused call leaves
 * the list as it was; the overloads taking a value throw, those taking a text return false.
 * Strings go through CabeEmDc, which decides between one quoted line and lines of byte values. The
 * static helpers touch no state and work without an emitter.
 */
#include "EmissorTabela.h"

#include <string>

#include "NumerosModulo.h"
#include "Windows1252.h"

namespace kit {

namespace {

constexpr int kBytesPorLinha = 16;

// ASCII digits only. QChar::isDigit also takes the digits of other scripts, which FormaDecimal
// would then copy into the written line.
bool Digito(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

QByteArray EmissorTabela::BytesTexto(const QString& texto) {
    const std::string b = win1252::DeUtf8(texto.toStdString());
    // The length is passed along, so a zero character inside the text does not cut the bytes
    // short.
    return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
}

bool EmissorTabela::CabeEmDc(const QString& texto) {
    const QByteArray bytes = BytesTexto(texto);
    // A character without a byte came out as "?": only a real "?" may stand there.
    if (bytes.count('?') != texto.count(u'?'))
        return false;
    for (char ch : bytes) {
        // Where char is signed, é (0xE9) would read as -23 and fail the test against 0x20, sending
        // accented texts to `.db` without need.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '\'' || c == '"')
            return false;
        // The code page's holes decode to C1 controls.
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return false;
    }
    return true;
}

bool EmissorTabela::NomeValido(const QString& nome) {
    if (nome.isEmpty())
        return false;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        const bool letra = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        // A digit is refused only in first place: "a1" passes, "1a" does not.
        if (!letra && (i == 0 || !(c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// `valor` is written only on success. A sign is taken only in decimal: "-0x10" does not start with
// "0x", so it goes to the decimal reader and fails there.
bool EmissorTabela::LerInteiro(const QString& numero, qint64& valor) {
    const QString t = numero.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString hex = t.mid(2);
        // Eight digits end at 0xFFFFFFFF = 4294967295, so the loop below cannot overflow and hex
        // needs no range check of its own.
        if (hex.isEmpty() || hex.size() > 8)
            return false;
        qint64 v = 0;
        for (QChar c : hex) {
            // The position in the string is the digit's value: "0x1F" gives 1, then 1 * 16 + 15 =
            // 31.
            const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        valor = v;
        return true;
    }
    qint64 v;
    // The range joins signed and unsigned 32-bit values; the callers narrow it further to the
    // width of their directive.
    if (!TextoParaInteiro(t, v) || v < -0x80000000LL || v > 0xFFFFFFFFLL)
        return false;
    valor = v;
    return true;
}

// Splits the text at its one separator, tidies both halves and joins them with a point: "-007,50"
// becomes "7" and "50", then "-7.50". Zeros at the end of the fraction stay, and an exponent is
// refused.
bool EmissorTabela::FormaDecimal(const QString& numero, QString& forma) {
    const QString t = numero.trimmed();
    qsizetype i = 0;
    const bool negativo = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    QString inteiro, fracao;
    bool separador = false;
    for (; i < t.size(); ++i) {
        if (Digito(t[i])) {
            (separador ? fracao : inteiro) += t[i];
        } else if ((t[i] == u',' || t[i] == u'.') && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    if (inteiro.isEmpty() && fracao.isEmpty())
        return false;
    // Stops at one digit, so "000" keeps a "0".
    while (inteiro.size() > 1 && inteiro.startsWith(u'0'))
        inteiro.remove(0, 1);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    // Fills the side that was left out: "5," becomes 5.0, as ",5" became 0.5 through the step
    // above.
    if (separador && fracao.isEmpty())
        fracao = QStringLiteral("0");
    QString r = inteiro;
    if (separador)
        r += u'.' + fracao;
    // The assembler has no "-0".
    const bool zero = r == QLatin1String("0");
    forma = (negativo && !zero ? QStringLiteral("-") : QString()) + r;
    return true;
}

// Strips by character code, up to and including the blank. Unlike QString::trimmed, it leaves a
// no-break space (U+00A0) in place, so a text of only those does not count as blank in
// EntradaTexto.
QString EmissorTabela::Aparar(const QString& texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

void EmissorTabela::ExigirNome(const QString& nome) {
    if (!NomeValido(nome))
        throw ErroTabela("nome inválido na tabela: '" + nome.toStdString() + "'");
}

void EmissorTabela::Comentario(const QString& texto) {
    QString t = texto;
    // Each list entry has to stay one source line; text after a line break would otherwise be read
    // as code.
    for (QChar& c : t)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    linhas_.append(QStringLiteral("//") + t);
}

void EmissorTabela::Label(const QString& nome) {
    ExigirNome(nome);
    linhas_.append(nome + u':');
}

void EmissorTabela::ExportLabel(const QString& nome) {
    ExigirNome(nome);
    linhas_.append(QStringLiteral(".export label ") + nome);
}

void EmissorTabela::ImportVar(const QString& nome, const QString& tipo) {
    ExigirNome(nome);
    // The match is exact and case-sensitive: "U8" throws.
    static const QStringList kTipos = {"bit", "u8", "s8", "u16", "s16", "u32", "s32", "float"};
    if (!kTipos.contains(tipo))
        throw ErroTabela("tipo inválido na tabela: '" + tipo.toStdString() + "'");
    linhas_.append(QStringLiteral(".import var ") + nome + u' ' + tipo);
}

void EmissorTabela::Endereco(const QString& nome) {
    ExigirNome(nome);
    linhas_.append(QStringLiteral(".dd &") + nome);
}

// The bounds passed by Db, Dw and Dd join the signed and unsigned ranges of the width, so Db takes
// both -1 and 255 and writes each as given.
void EmissorTabela::Inteiro(const char* diretiva, qint64 valor, qint64 minimo, qint64 maximo) {
    if (valor < minimo || valor > maximo)
        throw ErroTabela(std::string(diretiva) + " fora da faixa: " + std::to_string(valor));
    linhas_.append(QLatin1String(diretiva) + u' ' + QString::number(valor));
}

bool EmissorTabela::InteiroTexto(const char* diretiva, const QString& numero, qint64 minimo, qint64 maximo) {
    qint64 v;
    if (!LerInteiro(numero, v) || v < minimo || v > maximo)
        return false;
    // Writes the parsed value, not the text: "0x0010" comes out as 16.
    linhas_.append(QLatin1String(diretiva) + u' ' + QString::number(v));
    return true;
}

void EmissorTabela::Db(qint64 valor) {
    Inteiro(".db", valor, -128, 255);
}
void EmissorTabela::Dw(qint64 valor) {
    Inteiro(".dw", valor, -32768, 65535);
}
void EmissorTabela::Dd(qint64 valor) {
    Inteiro(".dd", valor, -0x80000000LL, 0xFFFFFFFFLL);
}
bool EmissorTabela::Db(const QString& numero) {
    return InteiroTexto(".db", numero, -128, 255);
}
bool EmissorTabela::Dw(const QString& numero) {
    return InteiroTexto(".dw", numero, -32768, 65535);
}
bool EmissorTabela::Dd(const QString& numero) {
    return InteiroTexto(".dd", numero, -0x80000000LL, 0xFFFFFFFFLL);
}

void EmissorTabela::Df(double valor) {
    linhas_.append(QStringLiteral(".df ") + TextoFloatGeral(valor));
}

bool EmissorTabela::Df(const QString& numero) {
    QString forma;
    if (!FormaDecimal(numero, forma))
        return false;
    linhas_.append(QStringLiteral(".df ") + forma);
    return true;
}

// Empty text without its zero adds no line at all, so a label before it then names whatever is
// written next.
void EmissorTabela::Texto(const QString& texto, bool comZero) {
    if (texto.isEmpty()) {
        if (comZero)
            linhas_.append(QStringLiteral(".db 0"));
        return;
    }
    if (CabeEmDc(texto)) {
        // Nothing is escaped here; the quoting holds only because CabeEmDc has refused quotes and
        // control characters.
        linhas_.append(QStringLiteral(".dc '") + texto +
                       (comZero ? QStringLiteral("',0") : QStringLiteral("'")));
        return;
    }
    QByteArray bytes = BytesTexto(texto);
    // Added before the split, so the zero counts as a byte of the last line: 20 characters give
    // lines of 16 and 5 values.
    if (comZero)
        bytes.append('\0');
    for (qsizetype i = 0; i < bytes.size(); i += kBytesPorLinha) {
        QString linha = QStringLiteral(".db ");
        for (qsizetype k = i; k < bytes.size() && k < i + kBytesPorLinha; ++k) {
            if (k > i)
                linha += u',';
            // Unsigned, so é is written as 233. The text "it's" becomes 105,116,39,115,0.
            linha += QString::number(static_cast<unsigned char>(bytes[k]));
        }
        linhas_.append(linha);
    }
}

void EmissorTabela::EntradaTexto(const QString& label, const QString& texto) {
    Label(label);
    // Trimming serves the test only: "   " is stored as an empty string, while " a " keeps its
    // blanks.
    if (Aparar(texto).isEmpty())
        linhas_.append(QStringLiteral(".db 0"));
    else
        Texto(texto);
}

} // namespace kit
