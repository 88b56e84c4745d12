#pragma once

#include <QSpinBox>

namespace kit {

// An integer field with limits that takes any whole number as typed and crops it to the limits
// when the field is left (a plain spin box refuses to type beyond them).
class EditInteiroCortado : public QSpinBox {
public:
    explicit EditInteiroCortado(QWidget* dono = nullptr);

protected:
    QValidator::State validate(QString& texto, int& posicao) const override;
    void fixup(QString& texto) const override;
};

} // namespace kit
