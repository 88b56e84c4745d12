#pragma once

// The IPv4 address field of every dialog and page: four decimal octets 0 to 255, one to three
// digits each, blanks around the whole text ignored; the first octet is the most significant
// byte of the value. Digits are always decimal: "010" is 10, never an octal 8.

#include <QLineEdit>

#include <cstdint>

namespace widgets {

class EditIPv4 : public QLineEdit {
public:
    explicit EditIPv4(QWidget* dono = nullptr);

    // False, leaving `valor`, while the text is no complete address.
    bool Valor(std::uint32_t& valor) const { return TextoParaIPv4(text(), valor); }
    void DefinirValor(std::uint32_t valor) { setText(FormatarIP(valor)); }

    static bool TextoParaIPv4(const QString& texto, std::uint32_t& valor);
    // "%d.%d.%d.%d", most significant byte first.
    static QString FormatarIP(std::uint32_t valor);
};

} // namespace widgets
