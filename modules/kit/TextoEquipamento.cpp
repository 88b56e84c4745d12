/*
 * Finds the first character of a text that the equipment's code page lacks and words the refusal
 * that names it. The yes/no check and the message rest on the same search, so they agree.
 */
#include "TextoEquipamento.h"

#include <QList>

#include "Windows1252.h"

namespace kit {

namespace {

// The first code point without a Windows-1252 byte, or 0.
char32_t PrimeiroForaDoEquipamento(const QString& texto) {
    // UCS-4 keeps a surrogate pair together as one character. A typed "?" is exempt, because "?"
    // is also the conversion's mark for no byte.
    for (const uint u : texto.toUcs4()) {
        const auto c = static_cast<char32_t>(u);
        if (c != U'?' && win1252::DeUnicode(c) == '?')
            return c;
    }
    return 0;
}

} // namespace

bool CabeNoEquipamento(const QString& texto) {
    return PrimeiroForaDoEquipamento(texto) == 0;
}

QString RecusaTexto(const QString& campo, const QString& texto) {
    const char32_t c = PrimeiroForaDoEquipamento(texto);
    if (c == 0)
        return {};
    return QStringLiteral("Campo %1: o caractere \"%2\" não pode ser gravado no equipamento.")
        .arg(campo, QString::fromUcs4(&c, 1));
}

QString RecusaTextos(const std::vector<std::pair<QString, QString>>& campos) {
    for (const auto& [campo, texto] : campos)
        if (QString erro = RecusaTexto(campo, texto); !erro.isEmpty())
            return erro;
    return {};
}

} // namespace kit
