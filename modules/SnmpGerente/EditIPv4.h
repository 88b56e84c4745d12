#pragma once

#include <QLineEdit>

namespace snmc {

// An IPv4 address field: four decimal octets, first octet most significant in its value.
class EditIPv4 : public QLineEdit {
public:
    explicit EditIPv4(QWidget* dono = nullptr);

    // False while the text is no complete address.
    bool Valor(quint32& valor) const { return TextoParaIPv4(text(), valor); }
    void DefinirValor(quint32 valor) { setText(IPv4ParaTexto(valor)); }

    static bool TextoParaIPv4(const QString& texto, quint32& valor);
    static QString IPv4ParaTexto(quint32 valor);
};

} // namespace snmc
