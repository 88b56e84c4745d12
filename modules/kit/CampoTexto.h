#pragma once

// A text field with a limit on what the user types. A stored text longer than the limit is shown
// and kept whole: a plain OK never cuts a value the user did not touch.

#include <QLineEdit>

namespace kit {

class CampoTexto : public QLineEdit {
public:
    explicit CampoTexto(int limite, QWidget* pai = nullptr);

    // Shows the stored text; the field then takes up to the longer of the limit and the text.
    void SetTextoGuardado(const QString& texto);
    int Limite() const { return limite_; }

private:
    int limite_;
};

} // namespace kit
