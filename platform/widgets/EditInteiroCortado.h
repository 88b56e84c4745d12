#pragma once

// The bounded whole-number field of every dialog and page: it takes any whole number as typed and
// crops it to its limits when the field is left (a plain spin box refuses a digit that would pass
// a limit, so 70000 in a field up to 65535 would silently become 7000). It shows its value as it
// reads it: sign and digits, whatever the locale, so the text shown is always one it accepts.

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace widgets {

class EditInteiroCortado : public QSpinBox {
public:
    explicit EditInteiroCortado(QWidget* dono = nullptr);

protected:
    QValidator::State validate(QString& texto, int& posicao) const override;
    void fixup(QString& texto) const override;
    QString textFromValue(int valor) const override;
    int valueFromText(const QString& texto) const override;
};

// The same field for limits an int cannot hold (up to 2^32 - 1 and beyond).
class EditInteiroLongoCortado : public QDoubleSpinBox {
public:
    explicit EditInteiroLongoCortado(QWidget* dono = nullptr);

protected:
    QValidator::State validate(QString& texto, int& posicao) const override;
    void fixup(QString& texto) const override;
    QString textFromValue(double valor) const override;
    double valueFromText(const QString& texto) const override;
};

} // namespace widgets
