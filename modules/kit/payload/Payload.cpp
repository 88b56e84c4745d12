/*
 * Turns payload text into the hex a block stores and back, and writes it into a table for the
 * build. LerPayload decides where the text comes from, through HexParaPayload or the repository,
 * and GerarPayload works on the decoded text. `texto` is assigned only on success, so the result
 * has to be tested first.
 */
#include "Payload.h"

#include <QByteArray>

#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "RepositorioPayload.h"
#include "Windows1252.h"

namespace payload {

QString PayloadParaHex(const QString& texto) {
    return QString::fromLatin1(texto.toUtf8().toHex().toUpper());
}

bool HexParaPayload(const QString& hex, QString& texto) {
    // An even length also keeps `hex[i + 1]` below inside the string.
    if (hex.size() % 2 != 0)
        return false;
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        bool ok = false;
        const uint b = QStringView(hex).mid(i, 2).toUInt(&ok, 16);
        // toUInt would take a sign or a blank: both digits must be hex.
        if (!ok || !isxdigit(hex[i].toLatin1()) || !isxdigit(hex[i + 1].toLatin1()))
            return false;
        bytes.append(static_cast<char>(b));
    }
    if (!win1252::Utf8Valido(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return false;
    texto = QString::fromUtf8(bytes);
    return true;
}

LeituraPayload LerPayload(LeituraEscritaModuloGenerica& bloco, const QString& modulo, QString& texto,
                          QString* erro) {
    QString valor;
    // A "payload_data" that is present settles the result: malformed hex gives Malformado without
    // a try at the repository, and `erro` stays untouched.
    if (bloco.GetValorParamModulo(modulo, QStringLiteral("payload_data"), valor))
        return HexParaPayload(valor, texto) ? LeituraPayload::Lido : LeituraPayload::Malformado;
    if (bloco.GetValorParamModulo(modulo, QStringLiteral("payload_format"), valor))
        return RepositorioPayload().Carregar(valor, texto, erro) ? LeituraPayload::Lido
                                                                 : LeituraPayload::Ilegivel;
    return LeituraPayload::Ausente;
}

void GerarPayload(QStringList& linhas, const QString& label, const QString& texto) {
    kit::EmissorTabela tabela(linhas);
    tabela.Label(label);
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is tested once, whole.
    for (const uint u : texto.toUcs4()) {
        const QString caractere = QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
        const QByteArray byte = kit::EmissorTabela::BytesTexto(caractere);
        // A "?" that the text did not hold itself marks a character without a byte.
        if (u != U'?' && byte == "?")
            throw kit::ErroTabela("payload character without a Windows-1252 byte");
        // The cast to unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 is
        // written `.db 0xe9`.
        if (u != U'\'' && u != U'"' && kit::EmissorTabela::CabeEmDc(caractere))
            linhas.append(QStringLiteral(".dc '") + caractere + u'\'');
        else
            linhas.append(
                QStringLiteral(".db 0x%1").arg(static_cast<unsigned char>(byte[0]), 2, 16, QLatin1Char('0')));
    }
    tabela.Db(0);
}

} // namespace payload
