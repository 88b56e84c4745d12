#pragma once

#include <QString>

class QSpinBox;

namespace kit {

// The stored text behind an integer spin field: while the field holds the value it was given, the
// text goes back as it was read (a value beyond the field's limits, or written as "007"), so a plain
// OK changes nothing the user did not touch.
class InteiroLido {
public:
    // Call right after the field was set from `texto`.
    void Guardar(const QSpinBox* campo, const QString& texto);
    // The user gave the field another value (or nothing was read).
    bool Alterado(const QSpinBox* campo) const;
    // As read while unchanged, else `novo`.
    QString Texto(const QSpinBox* campo, const QString& novo) const;
    // As read while unchanged, else the field's value in decimal.
    QString Texto(const QSpinBox* campo) const;

private:
    QString texto_;
    int valor_ = 0;
    bool lido_ = false;
};

} // namespace kit
