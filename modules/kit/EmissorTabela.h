#pragma once

// The one writer of module table sources. Structure comes from the package, never from the user:
// names are checked as assembler names, numbers as numbers of their width before they are
// written, and a text that a quoted `.dc` cannot carry (a quote, a line break or another control
// character, a character outside Windows-1252) is written as `.db` bytes, the same bytes `.dc`
// gives for a plain text. A name that is no name or a whole number outside its width is the
// package's own fault and throws ErroTabela; a text from a block that is no number answers false
// so the package can put an error line on that block.

#include <stdexcept>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kit {

class ErroTabela : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EmissorTabela {
public:
    explicit EmissorTabela(QStringList& linhas) : linhas_(linhas) {}

    QStringList& Linhas() { return linhas_; }

    // "//" + text; line breaks become blanks so the comment stays on its line.
    void Comentario(const QString& texto);
    // name + ":"
    void Label(const QString& nome);
    // ".export label " + name
    void ExportLabel(const QString& nome);
    // ".import var " + name + " " + type word ("bit", "u8", ..., "float")
    void ImportVar(const QString& nome, const QString& tipo);
    // ".dd &" + name: the address of a label or an imported variable.
    void Endereco(const QString& nome);

    // ".db" / ".dw" / ".dd" with a whole number: throws ErroTabela outside -128..255,
    // -32768..65535, -2147483648..4294967295.
    void Db(qint64 valor);
    void Dw(qint64 valor);
    void Dd(qint64 valor);
    // The same with a number text of a block (decimal, "0x" hex of 1 to 8 digits); written in
    // canonical decimal. False, and nothing written, when it is no number or outside the width.
    [[nodiscard]] bool Db(const QString& numero);
    [[nodiscard]] bool Dw(const QString& numero);
    [[nodiscard]] bool Dd(const QString& numero);

    // ".df" with the general float text of the value (TextoFloatGeral).
    void Df(double valor);
    // ".df" with a decimal text ("," or "."), written in the assembler's form ("0,5" as 0.5,
    // "007" as 7). False, and nothing written, when it is no plain decimal number.
    [[nodiscard]] bool Df(const QString& numero);

    // The text's bytes, ended by a zero byte when asked: ".dc '" + text + "',0" when `.dc` can
    // carry it, else `.db` lines of the same bytes. An empty text with its zero is ".db 0".
    void Texto(const QString& texto, bool comZero = true);
    // A string entry: label + ":", then ".db 0" when the text is blank, else Texto(text).
    void EntradaTexto(const QString& label, const QString& texto);

    // The bytes a `.dc` text gives: Windows-1252, "?" for a character it has not.
    static QByteArray BytesTexto(const QString& texto);
    // True when a quoted `.dc` carries the text unchanged.
    static bool CabeEmDc(const QString& texto);
    // The text without blanks and control characters at both ends.
    static QString Aparar(const QString& texto);
    // An assembler name: a letter or "_", then letters, digits and "_".
    static bool NomeValido(const QString& nome);
    // A decimal or "0x" hex integer text; false on anything else or beyond 32 bits.
    static bool LerInteiro(const QString& numero, qint64& valor);
    // The assembler's form of a plain decimal number with "," or "."; false on anything else.
    static bool FormaDecimal(const QString& numero, QString& forma);

private:
    void Inteiro(const char* diretiva, qint64 valor, qint64 minimo, qint64 maximo);
    bool InteiroTexto(const char* diretiva, const QString& numero, qint64 minimo, qint64 maximo);
    static void ExigirNome(const QString& nome);

    QStringList& linhas_;
};

} // namespace kit
