#pragma once

// What the force dialogs share: the live data, the forced flag found on opening, the buttons
// "Cancelar", "AUTO" and "FORÇAR". The block's code keeps writing its value while the flag is
// clear, so the flag goes first and the values after it; a failed value write puts the flag back
// as it was found, so the controller and the block's mark agree.

#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include "LeituraEscritaModuloDebugGenerica.h"

class QDoubleSpinBox;
class QPushButton;

namespace bacs {

class TFormBACSDebugBase : public QDialog {
public:
    using Escrita = std::function<bool(LeituraEscritaModuloDebugGenerica&)>;

    TFormBACSDebugBase(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, int offsetForcado,
                       const QString& titulo, const QString& erroEscrita);

    int OffsetForcado() const { return offsetForcado_; }

protected:
    // Puts the value controls above the buttons; called once by each dialog's constructor.
    void Montar(QWidget* valores);
    // The value writes of FORÇAR, after the forced flag, in order.
    virtual std::vector<Escrita> EscritasValores() = 0;
    // A float field as the dialogs show it.
    static QDoubleSpinBox* CampoValor(QWidget* pai);

    LeituraEscritaModuloDebugGenerica* debug_;

private:
    void btnForceClick();
    void btnAutoClick();

    int offsetForcado_;
    bool forcadoAntes_ = false;
    QString erroEscrita_;
    QPushButton* btnAuto_ = nullptr;
};

} // namespace bacs
