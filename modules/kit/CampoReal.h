#pragma once

// A spin field of real numbers that shows a chosen number of decimals but keeps the value it was
// given: a stored 22,35 shown as 22,4 is written back as 22,35 unless the user edits it. Shown
// with "," and read with "," or ".", whatever the machine's locale.

#include <QDoubleSpinBox>

namespace kit {

class CampoReal : public QDoubleSpinBox {
public:
    explicit CampoReal(QWidget* pai = nullptr);

    void SetCasas(int casas);
    int Casas() const { return casas_; }
    // The value as stored: "," as separator, a whole value with ",0".
    QString TextoArmazenado() const;
    // A stored text ("," or "."); false, leaving the field as it was, when it is no number.
    bool SetTextoArmazenado(const QString& texto);

    QString textFromValue(double valor) const override;
    double valueFromText(const QString& texto) const override;
    QValidator::State validate(QString& texto, int& pos) const override;

private:
    int casas_ = 1;
};

} // namespace kit
