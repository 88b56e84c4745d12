#pragma once

// A payload text as blocks keep it: "payload_data" holds the UTF-8 bytes as upper-case hex;
// without it "payload_format" names an entry of the user's repository. The table carries the text
// one character a line, each as its one Windows-1252 byte, as the controller reads it.

#include <QString>
#include <QStringList>

class LeituraEscritaModuloGenerica;

namespace payload {

// "abc" gives "616263"; the empty text the empty value.
QString PayloadParaHex(const QString& texto);

// The text of a hex value (either case); false, `texto` untouched, on an odd length, a pair that
// is no hex, or bytes that are no UTF-8.
bool HexParaPayload(const QString& hex, QString& texto);

enum class LeituraPayload {
    Lido,
    Ausente,    // neither key
    Ilegivel,   // "payload_format" names a repository entry that cannot be read
    Malformado, // "payload_data" is no hex of a UTF-8 text
};

// The block's payload in section `modulo`: "payload_data" (even empty) decoded, else the
// repository entry named by "payload_format" (names compare without regard to case). Ilegivel:
// `erro` (when given) names the entry and says why.
LeituraPayload LerPayload(LeituraEscritaModuloGenerica& bloco, const QString& modulo, QString& texto,
                          QString* erro = nullptr);

// The table entry: `label` + ":", a line per character (quotes, line breaks and any character a
// quoted `.dc` would not keep as the `.db` hex of its Windows-1252 byte, the rest as a one-character
// `.dc`), then ".db 0". A character without a Windows-1252 byte throws kit::ErroTabela: the block
// readers refuse such a text first (kit::RecusaTexto).
void GerarPayload(QStringList& linhas, const QString& label, const QString& texto);

} // namespace payload
