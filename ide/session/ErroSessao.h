#pragma once

#include <stdexcept>

#include <QString>

// A failure of the session reported to its caller with the text to show.
class ErroSessao : public std::runtime_error {
public:
    explicit ErroSessao(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& Texto() const { return texto_; }

private:
    QString texto_;
};
