#pragma once

#include <QLineEdit>
#include <QtGlobal>

namespace kit {

// An IPv4 address field: four decimal octets, the first octet the most significant of its value.
class EditIPv4 : public QLineEdit {
public:
    explicit EditIPv4(QWidget* dono = nullptr);

    // False while the text is no complete address.
    bool Valor(quint32& valor) const { return TextoParaIPv4(text(), valor); }
    void DefinirValor(quint32 valor) { setText(FormatarIP(valor)); }

    static bool TextoParaIPv4(const QString& texto, quint32& valor);
    // "%d.%d.%d.%d", most significant byte first.
    static QString FormatarIP(quint32 valor);
};

} // namespace kit
