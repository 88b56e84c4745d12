/*
 * Shows an analogue input's value and validity as read from the controller when the dialog opens,
 * and turns the edited values into writes. The base class supplies the buttons and runs the writes
 * after setting the forced flag.
 */
#include "TFormIODebugAI.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <limits>

namespace io {

TFormIODebugAI::TFormIODebugAI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormIODebugBase(dono, debug, kForcadoAI, QStringLiteral("Forçar AI"), kErroForcarAI, kErroAutoAI) {
    setObjectName(QStringLiteral("TFormIODebugAI"));
    // Both variables start at the values shown when their read fails: 0 and FALSE.
    float valor = 0;
    debug->LerFloat(0, &valor);
    bool valido = false;
    debug->LerBool(4, &valido);

    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    editVal_ = new QDoubleSpinBox(grupo);
    editVal_->setObjectName(QStringLiteral("editVal"));
    editVal_->setDecimals(1);
    // The range must be widened before setValue, or a reading of 150 would be cut to the spin
    // box's default maximum. With one decimal, 21.57 becomes 21.6, and that is also what gets
    // written back.
    editVal_->setRange(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    editVal_->setValue(valor);
    auto* radioFalse = new QRadioButton(QStringLiteral("FALSE"), grupo);
    radioFalse->setObjectName(QStringLiteral("radioFalse"));
    radioTrue_ = new QRadioButton(QStringLiteral("TRUE"), grupo);
    radioTrue_->setObjectName(QStringLiteral("radioTrue"));
    (valido ? radioTrue_ : radioFalse)->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(radioFalse);
    radios->addWidget(radioTrue_);
    auto* form = new QFormLayout(grupo);
    form->addRow(QStringLiteral("VAL:"), editVal_);
    form->addRow(QStringLiteral("VALID:"), radios);
    Montar(grupo);
}

// VALID goes before the value. The lambdas capture copies, so the writes don't depend on the
// controls afterwards.
std::vector<Escrita> TFormIODebugAI::EscritasValores() {
    const bool valido = radioTrue_->isChecked();
    const float valor = static_cast<float>(editVal_->value());
    return {[valido](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(4, valido); },
            [valor](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverFloat(0, valor); }};
}

} // namespace io
