/*
 * Converts between dotted IPv4 text and a 32-bit value, and limits what can be typed. The
 * validator accepts unfinished text such as "10.", while TextoParaIPv4 demands four complete
 * octets.
 */
#include "EditIPv4.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

namespace widgets {

EditIPv4::EditIPv4(QWidget* dono) : QLineEdit(dono) {
    // What can still become an address while it is typed; TextoParaIPv4 decides.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^ *\\d{0,3}(\\.\\d{0,3}){0,3} *$")), this));
}

bool EditIPv4::TextoParaIPv4(const QString& texto, std::uint32_t& valor) {
    const QStringList partes = texto.trimmed().split(u'.');
    if (partes.size() != 4)
        return false;
    std::uint32_t v = 0;
    for (const QString& p : partes) {
        // The split keeps empty parts, so "1..2.3" has four and is refused here. Three digits also
        // bound the octet at 999, far from overflow.
        if (p.isEmpty() || p.size() > 3)
            return false;
        std::uint32_t octeto = 0;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return false;
            octeto = octeto * 10 + static_cast<std::uint32_t>(c.unicode() - u'0');
        }
        if (octeto > 255)
            return false;
        v = (v << 8) | octeto;
    }
    valor = v;
    return true;
}

QString EditIPv4::FormatarIP(std::uint32_t valor) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(valor >> 24)
        .arg((valor >> 16) & 0xFF)
        .arg((valor >> 8) & 0xFF)
        .arg(valor & 0xFF);
}

} // namespace widgets
