/*
 * Converts one notification destination between its stored text, its fields and its rows in the
 * module table. LerTexto takes the text apart with ProximoCampo, and GetTexto joins the same seven
 * fields in the same order, so the two must change together. GetTamanhoTabela must likewise count
 * just what EscreverTabela writes.
 */
#include "KyBacnetDestination.h"

#include "EmissorTabela.h"
#include "NumerosModulo.h"

namespace bacs {

namespace {

// The position of a letter is its bit number: '2' is bit 0 and 'D' bit 6.
constexpr char16_t kDias[] = u"23456SD";
constexpr char16_t kTransicoes[] = u"OFN";

// 905 gives "09:05": 905 / 100 is 9 and 905 % 100 is 5, each padded to two digits.
QString Hora(std::uint16_t hhmm) {
    return QStringLiteral("%1:%2")
        .arg(hhmm / 100, 2, 10, QLatin1Char('0'))
        .arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

// "hh:mm" read as hh * 100 + mm; hours and minutes are not held to their ranges, the 16 bits are.
bool LerHora(const QString& campo, std::uint16_t& hhmm) {
    // The colon must be the third character, so "9:05" is refused and "09:05" is read as "0905",
    // which is 905.
    if (campo.size() < 3 || campo[2] != u':')
        return false;
    qint64 v;
    if (!kit::TextoParaInteiroEntre(campo.left(2) + campo.mid(3), 0, 65535, v))
        return false;
    hhmm = static_cast<std::uint16_t>(v);
    return true;
}

// A clear bit leaves '_' in its place, so positions hold: transitions 5 gives "O_N".
QString Marcas(std::uint8_t bits, const char16_t* letras, int n) {
    QString t;
    for (int i = 0; i < n; ++i)
        t += (bits & (1u << i)) != 0 ? QChar(letras[i]) : QChar(u'_');
    return t;
}

// Compares by position: a character other than the expected letter clears that bit rather than
// failing. Only a text shorter than `n` is refused.
bool LerMarcas(const QString& campo, const char16_t* letras, int n, std::uint8_t& bits) {
    if (campo.size() < n)
        return false;
    bits = 0;
    for (int i = 0; i < n; ++i)
        if (campo[i] == QChar(letras[i]))
            bits |= static_cast<std::uint8_t>(1u << i);
    return true;
}

} // namespace

QString ProximoCampo(QString& texto) {
    const qsizetype virgula = texto.indexOf(u',');
    if (virgula < 0) {
        QString campo = texto;
        texto.clear();
        return campo;
    }
    QString campo = texto.left(virgula);
    texto.remove(0, virgula + 1);
    return campo;
}

bool KyBacnetDestination::LerTexto(const QString& texto) {
    QString resto = texto;
    if (!LerMarcas(ProximoCampo(resto), kDias, 7, validDays))
        return false;
    if (!LerHora(ProximoCampo(resto), fromTime) || !LerHora(ProximoCampo(resto), toTime))
        return false;
    if (!recipient.LerTexto(ProximoCampo(resto)))
        return false;
    qint64 processo;
    // Written unsigned, so read back unsigned.
    if (!kit::TextoParaInteiroEntre(ProximoCampo(resto), 0, 0xFFFFFFFFLL, processo))
        return false;
    processIdentifier = static_cast<std::uint32_t>(processo);
    // Anything but "C", an empty field included, reads as unconfirmed.
    issueConfirmedNotifications = ProximoCampo(resto) == QLatin1String("C");
    return LerMarcas(ProximoCampo(resto), kTransicoes, 3, transitions);
}

QString KyBacnetDestination::GetTexto() const {
    return QStringList{GetTextoDias(),     GetTextoDe(),         GetTextoAte(),       recipient.GetTexto(),
                       GetTextoProcesso(), GetTextoConfirmado(), GetTextoTransicoes()}
        .join(u',');
}

QString KyBacnetDestination::GetTextoDias() const {
    return Marcas(validDays, kDias, 7);
}
QString KyBacnetDestination::GetTextoDe() const {
    return Hora(fromTime);
}
QString KyBacnetDestination::GetTextoAte() const {
    return Hora(toTime);
}
QString KyBacnetDestination::GetTextoProcesso() const {
    return QString::number(processIdentifier);
}
QString KyBacnetDestination::GetTextoConfirmado() const {
    return issueConfirmedNotifications ? QStringLiteral("C") : QStringLiteral("U");
}
QString KyBacnetDestination::GetTextoTransicoes() const {
    return Marcas(transitions, kTransicoes, 3);
}

// Both kinds share ten bytes: days 1, hours 2 + 2, flags 1 and process 4. A device adds its 4-byte
// instance; an address adds network 2, MAC length 1 and the MAC bytes.
int KyBacnetDestination::GetTamanhoTabela() const {
    if (recipient.kind == KyBacnetRecipient::kDispositivo)
        return 14;
    return 13 + recipient.address.macLength;
}

void KyBacnetDestination::EscreverTabela(kit::EmissorTabela& codigo) const {
    const bool dispositivo = recipient.kind == KyBacnetRecipient::kDispositivo;
    codigo.Db(validDays & 0x7F);
    codigo.Dw(fromTime);
    codigo.Dw(toTime);
    // Bit 0 tells which recipient form follows, bit 1 confirmed, bits 2 to 4 the transitions. An
    // unconfirmed device destination with all three transitions gives 1 + 28 = 29.
    codigo.Db((dispositivo ? 1 : 0) | (issueConfirmedNotifications ? 2 : 0) | ((transitions & 7) << 2));
    if (dispositivo) {
        codigo.Dd(recipient.deviceInstance);
    } else {
        const BacsBacnetAddress& a = recipient.address;
        codigo.Dw(a.networkNumber);
        codigo.Db(a.macLength);
        for (int i = 0; i < a.macLength; ++i)
            codigo.Db(a.macAddress[static_cast<std::size_t>(i)]);
    }
    codigo.Dd(processIdentifier);
}

} // namespace bacs
