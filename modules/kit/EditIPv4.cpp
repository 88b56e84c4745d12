/*
 * Converts between dotted text and a 32-bit address, and limits what can be typed to the shape of
 * one.
 */
#include "EditIPv4.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

namespace kit {

// The pattern admits unfinished text such as "192.168." and octets like 999; TextoParaIPv4 makes
// the real check.
EditIPv4::EditIPv4(QWidget* dono) : QLineEdit(dono) {
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,3}(\\.\\d{0,3}){0,3}$")), this));
}

bool EditIPv4::TextoParaIPv4(const QString& texto, quint32& valor) {
    const QStringList partes = texto.trimmed().split(u'.');
    if (partes.size() != 4)
        return false;
    quint32 v = 0;
    for (const QString& p : partes) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        uint octeto = 0;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return false;
            octeto = octeto * 10 + static_cast<uint>(c.unicode() - u'0');
        }
        if (octeto > 255)
            return false;
        v = (v << 8) | octeto;
    }
    valor = v;
    return true;
}

QString EditIPv4::FormatarIP(quint32 valor) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(valor >> 24)
        .arg((valor >> 16) & 0xFF)
        .arg((valor >> 8) & 0xFF)
        .arg(valor & 0xFF);
}

} // namespace kit
