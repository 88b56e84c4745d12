#pragma once

// The real-number field of every dialog and page: shows a chosen number of decimals but keeps the
// text it was given: a stored 22,35 shown as 22,4 (or a stored 21.5) is written back as it was read unless
// the user changes the value. Shown with "," and read with "," or ".", whatever the machine's locale.

#include <QDoubleSpinBox>

namespace widgets {

class EditReal : public QDoubleSpinBox {
public:
    explicit EditReal(QWidget* pai = nullptr);

    void SetCasas(int casas);
    int Casas() const { return casas_; }
    // A lowest value for what the user enters: a lower value typed or stepped to is raised to it
    // when the field is left (or read); a stored lower value is shown and kept as it is.
    void SetMinimoDigitado(double minimo);
    // The text read while the value is the one it gave; else the value: "," as separator, every
    // digit it needs and no more, a whole value with ",0".
    QString TextoArmazenado() const;
    // The user gave the field another value than the stored text's (or nothing was read).
    bool Alterado() const;
    // A stored text ("," or "."); false, leaving the field as it was, when it is no number.
    bool SetTextoArmazenado(const QString& texto);

    QString textFromValue(double valor) const override;
    double valueFromText(const QString& texto) const override;
    QValidator::State validate(QString& texto, int& pos) const override;
    // Never the locale's: its group separator would turn "0,05" into 5.
    void fixup(QString& texto) const override;

private:
    double Digitado() const;
    void Sair();

    int casas_ = 1;
    double minimoDigitado_;
    QString lido_;
    double valorLido_ = 0;
    bool temLido_ = false;
};

} // namespace widgets
